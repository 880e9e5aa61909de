#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class RankingItem;

// The global leaderboard: the first player in a row of its own, the top 50 in a scrolling
// list (the first player again at its head), and the player's own row at the foot.
class RankingPanel : public BasePanel {
  ENGINE_COMPONENT(RankingPanel, BasePanel)

 public:
  static constexpr const char* kLoadingText = "Loading the leaderboard...";
  static constexpr const char* kEmptyText = "No one is on the leaderboard yet.\nPlay to be the first!";

  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> shareBtn;
  engine::Ref<RankingItem> top1;
  engine::Ref<RankingItem> self;
  // The list's rows are made from the row template inside this container.
  engine::Ref<engine::GameObject> topOtherContainer;
  engine::PrefabPtr rowTemplate;
  // Shown instead of the list while nobody is listed.
  engine::Ref<engine::Text> emptyHint;
  std::vector<engine::Ref<RankingItem>> top10;

  void Show() override;
  void OnBtnCloseClicked();
  void OnBtnShareClicked();

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void FillRows();
  void ClearRows();

  bool waitingForList_ = false;
};
