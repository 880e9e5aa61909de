#pragma once

#include <optional>

#include "data/CatalogueTypes.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The popup that hands out the daily gift that is due. For now it opens, closes and takes the
// back key like any panel.
class StartUnlockDailyPopup : public BasePanel {
  ENGINE_COMPONENT(StartUnlockDailyPopup, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;
  // The gift being handed out.
  std::optional<ItemData> gift;

  using BasePanel::Show;
  void Show(const ItemData& dailyGift);

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
