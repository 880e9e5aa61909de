#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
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

// One country board of the home screen: rank, flag, country and points.
class RankingBoard : public engine::Component {
  ENGINE_COMPONENT(RankingBoard, engine::Component)

 public:
  engine::Ref<engine::Text> rankTxt;
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::Text> countryTxt;
  engine::Ref<engine::Text> scoreTxt;

  void Setup(const RankingDataFake& data, int rank);

  void Inspect(engine::Inspector& inspector) override;

 private:
  std::string country_;
  int rank_ = 0;
};
