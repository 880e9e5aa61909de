#pragma once

#include "data/CatalogueTypes.h"
#include "ui/BasePanel.h"

// Offers the player one item as a gift.
class RewardPanel : public BasePanel {
  ENGINE_COMPONENT(RewardPanel, BasePanel)

 public:
  using BasePanel::Show;
  virtual void Show(const ItemData& itemData);
};
