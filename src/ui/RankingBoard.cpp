#include "ui/RankingBoard.h"

#include <algorithm>
#include <cctype>

#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Sprite.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"

namespace {

// Only plain letters make a flag name, so a remote value can never reach outside the
// flag folder.
std::string FlagName(const std::string& country) {
  std::string code;
  for (char c : country) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return "unknow";
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (code.empty() || !engine::SpriteLibrary::PathOf("flag/" + code)) return "unknow";
  return code;
}

}  // namespace

void RankingBoard::Setup(const RankingDataFake& data, int rank) {
  country_ = data.country;
  rank_ = rank;
  if (rankTxt) rankTxt->text = "No. " + std::to_string(rank);
  if (flag) flag->sprite = engine::Sprite::Load("flag/" + FlagName(data.country));
  if (countryTxt) countryTxt->text = data.country;
  if (scoreTxt) scoreTxt->text = std::to_string(data.point);
}

void RankingBoard::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("country", country_);
  inspector.Field("rank", rank_);
}
