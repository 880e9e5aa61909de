#include "ui/RewardPanel.h"

#include "engine/Log.h"

void RewardPanel::Show(const ItemData&) {
  engine::Log::Debug("Show 1");
  BasePanel::Show();
}
