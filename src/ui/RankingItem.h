#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine
struct RankingUser;

// One row of the leaderboard: place, medal, capybara, flag, nickname and best score.
class RankingItem : public engine::Component {
  ENGINE_COMPONENT(RankingItem, engine::Component)

 public:
  engine::Ref<engine::Text> rankTxt;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Text> scoreTxt;
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::SkeletonGraphic> capybara;
  engine::Ref<engine::SkeletonGraphic> accessory;
  engine::Ref<engine::SkeletonGraphic> tool;
  // Optional: the first, second and third place's medals.
  engine::Ref<engine::Image> medal;
  std::vector<engine::Sprite> medalSprites;
  // The nickname's size; a long one shrinks to fit its label.
  float nameFontSize = 38.0f;

  // rank -1 is the player's own row: its place is the entry's, or an estimate.
  void Init(const RankingUser& user, int rank);
  // An estimated place for a player outside the list.
  std::string FakeRank(const RankingUser& user) const;
  // The estimate for a score against the last listed score.
  static std::string FakeRankFor(int score, int lastListedScore);

  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowMedal(int rank);

  std::string uid_;
  std::string country_;
};
