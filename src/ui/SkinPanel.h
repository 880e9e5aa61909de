#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"

namespace engine {
class Button;
}

// The skin shop: skins, accessories, tools, block skins and themes. For now it opens, closes and
// takes the back key like any panel.
class SkinPanel : public BasePanel {
  ENGINE_COMPONENT(SkinPanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;
  // Found among its children at creation.
  engine::Ref<PageSwiper> pageItem;
  engine::Ref<TabGroup> tabGroup;
  // The current tab; the tab sets it when tapped.
  engine::Ref<TabBtn> curTabBtnClicked;

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
