#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One country of the home screen's decorative country ranking.
struct RankingDataFake {
  std::string country;
  int point = 0;
};
// Both members are required: an element without them does not decode.
template <typename Visitor>
void VisitFields(RankingDataFake& entry, Visitor& visit) {
  visit.Required("country", entry.country);
  visit.Required("point", entry.point);
}

// One country board of the home screen: rank, flag, country and points, with capybaras in
// its figure slots: the first board fills every slot and each later one has one fewer.
class RankingBoard : public engine::Component {
  ENGINE_COMPONENT(RankingBoard, engine::Component)

 public:
  static constexpr int kSkinCount = 39;

  engine::Ref<engine::Text> rankTxt;
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::Text> countryTxt;
  engine::Ref<engine::Text> scoreTxt;
  std::vector<engine::Ref<engine::GameObject>> slots;
  // The pooled capybara figure put into a slot.
  engine::PrefabPtr figurePrefab;

  void Setup(const RankingDataFake& data, int rank);
  // Shows the board and its figures only while they are on the screen.
  void OnRankingScroll(engine::Vec2 position);

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void PlaceFigures(int rank);

  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> body_;
  std::vector<engine::Ref<engine::GameObject>> figures_;
  std::string country_;
  int rank_ = 0;
};
