/*
 * Collects the tabs below it at Awake, inactive ones included, and moves the selection by
 * resetting the other tabs before tabSelected changes.
 */
#include "ui/TabGroup.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "ui/TabBtn.h"

void TabGroup::Awake() {
  tabs.clear();
  for (TabBtn* tab : gameObject()->GetComponentsInChildren<TabBtn>(true)) {
    tabs.emplace_back(tab);
    tab->tabGroup = this;
  }
}

void TabGroup::OnTabSelected(TabBtn* btn) {
  // A second tap on the selected tab changes nothing here.
  if (btn == tabSelected.get()) return;
  for (engine::Ref<TabBtn>& tab : tabs) {
    if (tab && tab.get() != btn) tab->ResetBtn();
  }
  tabSelected = btn;
}

void TabGroup::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("tabs", tabs.size());
  inspector.Field("tabSelected", static_cast<engine::Component*>(tabSelected.get()));
}
