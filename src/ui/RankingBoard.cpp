/*
 * Fills one country board and hides what scrolls off the screen. Awake finds the canvas and the
 * board's first child. Setup writes the labels, spawns the figures and gives the home screen a
 * scroll callback, which then switches the body and each figure on or off. Without a canvas that
 * switching does nothing.
 */
#include "ui/RankingBoard.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "foundation/SmartPool.h"
#include "foundation/Ultils.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {

// Only plain letters make a flag name, so a remote value can never reach outside the
// flag folder.
std::string FlagName(const std::string& country) {
  std::string code;
  for (char c : country) {
    // One other character rejects the whole name: "US" gives "us", while "U-S" gives "unknow". So
    // does a name whose picture is not in the library.
    if (!std::isalpha(static_cast<unsigned char>(c))) return "unknow";
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (code.empty() || !engine::SpriteLibrary::PathOf("flag/" + code)) return "unknow";
  return code;
}

bool OnScreen(const engine::GameObject& object, const engine::Rect& screen) {
  // Judged by the centre alone, so an object still partly visible is hidden once its centre has
  // left the screen.
  return screen.Contains(engine::RectLayout::ScreenRect(object).center());
}

}  // namespace

void RankingBoard::Awake() {
  if (UIController* ui = UIController::Existing()) canvas_ = ui->gameObject();
  if (gameObject()->childCount() > 0) body_ = gameObject()->GetChild(0);
}

void RankingBoard::Setup(const RankingDataFake& data, int rank) {
  country_ = data.country;
  rank_ = rank;
  if (rankTxt) rankTxt->text = "No. " + std::to_string(rank);
  if (flag) flag->sprite = engine::Sprite::Load("flag/" + FlagName(data.country));
  if (countryTxt) countryTxt->text = data.country;
  if (scoreTxt) scoreTxt->text = std::to_string(data.point);
  PlaceFigures(rank);
  UIController* ui = UIController::Existing();
  if (ui && ui->homeScreenPanel) {
    // The callback tests its Ref first, so a scroll that comes after this board is gone does
    // nothing.
    ui->homeScreenPanel->OnRankingScroll([self = engine::Ref<RankingBoard>(this)](engine::Vec2 position) {
      if (self) self->OnRankingScroll(position);
    });
  }
}

void RankingBoard::PlaceFigures(int rank) {
  // With 5 slots, rank 1 wants 5 figures, rank 3 wants 3, and rank 6 wants 0 and places none.
  const int wanted = static_cast<int>(slots.size()) - rank + 1;
  if (wanted <= 0 || !figurePrefab) return;
  // A copy is shuffled so that slots keeps its own order; cutting the copy short then picks that
  // many entries at random.
  std::vector<engine::Ref<engine::GameObject>> order = slots;
  Ultils::Shuffle(order);
  // A rank below 1 would ask for more figures than there are slots, and resize would then add
  // empty entries.
  order.resize(std::min(order.size(), static_cast<std::size_t>(wanted)));
  for (engine::Ref<engine::GameObject>& slot : order) {
    if (!slot) continue;
    engine::GameObject* figure = SmartPool::Instance()->Spawn(figurePrefab, slot.get());
    if (!figure) continue;
    // Place, active state and skin are all set here, since a pooled figure may still carry those
    // of an earlier use.
    figure->transform().rect.anchoredPosition = {0.0f, 0.0f};
    figure->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    figure->SetActive(true);
    if (auto* skin = figure->GetComponentInChildren<engine::SkeletonGraphic>()) {
      skin->SetSkin("cat_" + std::to_string(engine::Random::Range(1, kSkinCount + 1)));
    }
    figures_.emplace_back(figure);
  }
}

// The scroll position passed in is not used; the rectangles are measured afresh on each call.
void RankingBoard::OnRankingScroll(engine::Vec2) {
  if (!canvas_) return;
  const engine::Rect screen = engine::RectLayout::ScreenRect(*canvas_);
  if (body_) body_->SetActive(OnScreen(*body_, screen));
  for (engine::Ref<engine::GameObject>& figure : figures_) {
    if (figure) figure->SetActive(OnScreen(*figure, screen));
  }
}

void RankingBoard::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("country", country_);
  inspector.Field("rank", rank_);
  inspector.Field("figures", static_cast<int>(figures_.size()));
}
