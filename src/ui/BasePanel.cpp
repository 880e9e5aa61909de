#include "ui/BasePanel.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"

void BasePanel::Show() { gameObject()->SetActive(true); }

void BasePanel::Hide() { gameObject()->SetActive(false); }

void BasePanel::ForceShow() {
  Show();
  gameObject()->SetAsLastSibling();
}

bool BasePanel::IsShowing() const { return gameObject()->activeInHierarchy(); }

void BasePanel::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("showing", IsShowing());
  inspector.Operation("Show", [this] { Show(); });
  inspector.Operation("Hide", [this] { Hide(); });
}
