#include "ui/ItemUI.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"

void ItemUI::Awake() {
  btn = gameObject()->GetComponent<engine::Button>();
  if (btn) btn->onClick.AddListener([this] { OnBtnItemClicked(); });
}

void ItemUI::SetData(const ItemData& item) {
  data = item;
  id = item.id;
  displayName = item.displayname;
  type = item.type;
  unlockType = item.unlocktype;
  count = item.count;
  gameObject()->SetName(item.name);
}

void ItemUI::OnBtnItemClicked() {}

void ItemUI::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("id", id);
  inspector.Field("name", data.name);
  inspector.Operation("OnBtnItemClicked", [this] { OnBtnItemClicked(); });
}
