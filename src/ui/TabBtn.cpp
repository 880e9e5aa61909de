/*
 * Handles a tap on one tab of the skin shop. The click turns the old tab off, records the new one
 * in the shared TabGroup, shows this tab's look and targets, and last updates the shop's page
 * swiper and current tab. ResetBtn is the reverse step, called by the group or by the next tab
 * tapped.
 */
#include "ui/TabBtn.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"
#include "ui/PageSwiper.h"
#include "ui/SkinPanel.h"
#include "ui/TabGroup.h"
#include "ui/UIController.h"

void TabBtn::Awake() { bg = gameObject()->GetComponent<engine::Image>(); }

void TabBtn::OnPointerClick(const engine::PointerEventData&) {
  if (tabGroup && tabGroup->tabSelected && tabGroup->tabSelected.get() != this) tabGroup->tabSelected->ResetBtn();
  // For a tab that is already selected the group returns early, yet the look, targets and swiper
  // are still refreshed below.
  if (tabGroup) tabGroup->OnTabSelected(this);
  SetLook(tabActiveImg);
  ShowTargets(true);
  if (SkinPanel* shop = Shop()) {
    // Runs after ShowTargets, so the swiper is updated with this tab's targets already switched
    // on.
    if (shop->pageItem) shop->pageItem->OnUpdateTab();
    shop->curTabBtnClicked = this;
  }
}

// The shop the tab sits in; the screen manager's shop for a tab placed elsewhere.
SkinPanel* TabBtn::Shop() const {
  if (SkinPanel* shop = gameObject()->GetComponentInParent<SkinPanel>()) return shop;
  return UIController::Instance()->skinPanel.get();
}

void TabBtn::ResetBtn() {
  SetLook(tabIdleImg);
  ShowTargets(false);
}

bool TabBtn::IsSelected() const { return tabGroup && tabGroup->tabSelected.get() == this; }

void TabBtn::ShowTargets(bool shown) {
  for (auto* list : {&tabTarget, &tabPointTarget}) {
    for (engine::Ref<engine::GameObject>& target : *list) {
      if (target) target->SetActive(shown);
    }
  }
}

// The tab takes its picture's own size.
void TabBtn::SetLook(const engine::Sprite& sprite) {
  if (!bg) return;
  bg->sprite = sprite;
  // Without a loaded sprite the rect keeps its former size.
  if (sprite.loaded()) {
    bg->transform().rect.sizeDelta = {static_cast<float>(sprite.width()), static_cast<float>(sprite.height())};
  }
}

bool TabBtn::IsInteractable() const { return gameObject()->activeInHierarchy() && enabled(); }

void TabBtn::Click() { OnPointerClick(engine::PointerEventData{}); }

void TabBtn::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("tabType", tabType);
  inspector.Field("selected", IsSelected());
  inspector.Field("badge", notifiIcon && notifiIcon->activeSelf());
}
