#pragma once

#include <optional>

#include "data/CatalogueTypes.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The panel that offers an item found in a run. For now it opens, closes and takes the back key
// like any panel.
class RewardPanel : public BasePanel {
  ENGINE_COMPONENT(RewardPanel, BasePanel)

 public:
  engine::Ref<engine::Button> closeBtn;
  std::optional<ItemData> item;

  using BasePanel::Show;
  virtual void Show(const ItemData& reward);

  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
