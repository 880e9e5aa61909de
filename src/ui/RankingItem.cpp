/*
 * Fills one leaderboard row from a RankingUser. Init writes the labels, figures, flag and medal in
 * one pass, skipping widgets that are not set. Its rank argument decides both the place shown and
 * the medal.
 */
#include "ui/RankingItem.h"

#include "data/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "services/RankingController.h"

namespace {

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

// The text at fontSize, or smaller when that does not fit the label's width.
void FitText(engine::Text* label, const std::string& value, float fontSize) {
  if (!label) return;
  label->text = value;
  // The full size goes in before measuring, so a row that held a long name does not start from its
  // shrunken size.
  label->fontSize = fontSize;
  const float width = label->transform().rect.sizeDelta.x;
  const float needed = label->PreferredSize().x;
  // A label 200 wide whose text needs 250 at size 38 gets size 30.4. A label without a width keeps
  // the full size.
  if (width > 0.0f && needed > width) label->fontSize = fontSize * width / needed;
}

void SetSkin(engine::SkeletonGraphic* figure, const std::string& skin) {
  if (figure) figure->SetSkin(skin);
}

}  // namespace

void RankingItem::Init(const RankingUser& user, int rank) {
  uid_ = user.uid.value_or("");
  country_ = user.country.value_or(RankingController::kUnknownCountry);
  FitText(nameTxt.get(), user.displayName.value_or(""), nameFontSize);
  SetText(scoreTxt.get(), std::to_string(user.score));
  if (rank == -1) {
    // An entry rank of 0 counts as no known place, and the estimate is shown instead.
    SetText(rankTxt.get(), user.rank != 0 ? std::to_string(user.rank) : FakeRank(user));
  } else {
    SetText(rankTxt.get(), std::to_string(rank));
  }
  SetSkin(capybara.get(), "cat_" + std::to_string(user.avatarId));
  SetSkin(accessory.get(), std::to_string(user.accId));
  SetSkin(tool.get(), std::to_string(user.toolId));
  if (flag) {
    RankingController* ranking = RankingController::Existing();
    // Without a controller the sprite is cleared, so the flag of an earlier entry does not stay.
    flag->sprite = ranking ? ranking->GetFlagByCountryCode(country_) : engine::Sprite();
  }
  ShowMedal(rank);
}

void RankingItem::ShowMedal(int rank) {
  if (!medal) return;
  // The player's own row passes -1 and so gets no medal, even when the entry's rank is 1 to 3.
  // With two sprites in the list, third place gets none either.
  const bool medalled = rank >= 1 && rank <= 3 && static_cast<std::size_t>(rank) <= medalSprites.size();
  medal->gameObject()->SetActive(medalled);
  if (medalled) medal->sprite = medalSprites[static_cast<std::size_t>(rank - 1)];
}

std::string RankingItem::FakeRank(const RankingUser& user) const {
  RankingController* ranking = RankingController::Existing();
  return FakeRankFor(user.score, ranking ? ranking->LastListedScore() : 0);
}

// A score of 30 gives "10000+", 80 gives "1000+", and 500 against a last listed score of 900 gives
// "100+".
std::string RankingItem::FakeRankFor(int score, int lastListedScore) {
  if (score <= 50) return "10000+";
  if (score <= 100) return "1000+";
  return score < lastListedScore ? "100+" : "10000+";
}

void RankingItem::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("uid", uid_);
  inspector.Field("country", country_);
  inspector.Field("rankTxt", rankTxt ? rankTxt->text : std::string());
  inspector.Field("nameTxt", nameTxt ? nameTxt->text : std::string());
  inspector.Field("scoreTxt", scoreTxt ? scoreTxt->text : std::string());
  inspector.Field("flagName", flag ? flag->sprite.name() : std::string());
  inspector.Field("medalShown", medal && medal->gameObject()->activeSelf());
}
