#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "RunEndFixture.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Rect.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"

namespace {

struct ResultCase {
  const char* name;
  bool continuedBefore;  // a second loss goes straight to the result
  int best;
  int score;
  int goldEarned;
  // The card is looked at when the offer ends and again this much later, while the run is
  // still being left (the rewind after giving up takes 2 s, a second loss leaves in 0.5 s).
  double laterLook;
  std::vector<std::string> shown;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

// The card as the player sees it once the run is being left, read from what is drawn.
class RunEndResultCardTest : public RunEndTest, public ::testing::WithParamInterface<ResultCase> {
 protected:
  void PlayAndLose(const ResultCase& c) {
    data->playerData.highScore = c.best;
    controller->started = true;
    StepFrames(1);
    data->SetGold(data->Gold() + c.goldEarned);
    controller->score = c.score;
    controller->hasContinue = c.continuedBefore;
    Lose();
    if (!c.continuedBefore) {
      StepSeconds(2.1);
      popup->closeBtn->Click();
    }
    StepFrames(1);
  }

  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (engine::Text* text : popup->gameObject()->GetComponentsInChildren<engine::Text>()) {
      if (!text->text.empty()) texts.push_back(text->text);
    }
    return texts;
  }

  // The popup's card: the one box standing directly on the popup.
  engine::GameObject* ShownCard() const {
    engine::GameObject* card = nullptr;
    for (const auto& child : popup->gameObject()->children()) {
      if (!child->activeInHierarchy() || !child->GetComponent<engine::Image>()) continue;
      EXPECT_EQ(card, nullptr) << "two cards at once";
      card = child.get();
    }
    return card;
  }

  // The tallest stretch of the card, top to bottom, with nothing drawn across it.
  static float TallestBlank(const engine::GameObject& card) {
    engine::Rect box = engine::RectLayout::CanvasRect(card);
    std::vector<std::pair<float, float>> spans;
    for (engine::Graphic* graphic : card.GetComponentsInChildren<engine::Graphic>()) {
      if (graphic->gameObject() == &card) continue;
      engine::Rect rect = engine::RectLayout::CanvasRect(*graphic->gameObject());
      spans.emplace_back(std::max(rect.y, box.y), std::min(rect.yMax(), box.yMax()));
    }
    std::sort(spans.begin(), spans.end(), [](auto& a, auto& b) { return a.second > b.second; });
    float tallest = 0.0f;
    float reached = box.yMax();
    for (auto [bottom, top] : spans) {
      tallest = std::max(tallest, reached - top);
      reached = std::min(reached, bottom);
    }
    return std::max(tallest, reached - box.y);
  }
};

TEST_P(RunEndResultCardTest, TheCardShowsWhatTheRunCameToAndNoMore) {
  const ResultCase& c = GetParam();
  BuildRunEnd();
  PlayAndLose(c);
  for (double wait : {0.0, c.laterLook}) {
    SCOPED_TRACE(testing::Message() << wait << " s later");
    StepSeconds(wait);
    ASSERT_TRUE(popup->IsShowing());
    std::vector<std::string> texts = ShownTexts();
    for (const std::string& wanted : c.shown) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << "\"" << wanted << "\" is not shown";
    }
    for (std::string gone : {"CONTINUE?", "CONTINUE", "No, thanks", "NEW BEST!"}) {
      bool wanted = std::find(c.shown.begin(), c.shown.end(), gone) != c.shown.end();
      EXPECT_EQ(std::find(texts.begin(), texts.end(), gone) != texts.end(), wanted) << "\"" << gone << "\"";
    }
    engine::GameObject* card = ShownCard();
    ASSERT_NE(card, nullptr);
    // The card fits what it shows: no empty band taller than a line of text.
    EXPECT_LE(TallestBlank(*card), 120.0f) << card->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    GivingUp, RunEndResultCardTest,
    ::testing::Values(ResultCase{"NewBest", false, 10, 12, 7, 1.5, {"GAME OVER", "12", "NEW BEST!", "BEST 12", "+7"}},
                      ResultCase{"BelowBest", false, 50, 12, 0, 1.5, {"GAME OVER", "12", "BEST 50", "+0"}},
                      ResultCase{"FirstRunEver", false, 0, 3, 1, 1.5, {"GAME OVER", "3", "NEW BEST!", "BEST 3", "+1"}},
                      ResultCase{
                          "SecondLoss", true, 10, 25, 30, 0.3, {"GAME OVER", "25", "NEW BEST!", "BEST 25", "+30"}}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

}  // namespace
