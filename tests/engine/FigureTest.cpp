/*
 * Checks figure playback at three levels: a SkeletonState stepped by hand from an inline
 * description, the parsing and loading of descriptions, and the two figure components run by the
 * engine. In the state tests SetAnimation or AddAnimation fills a numbered track, Update moves
 * time on, and complete listeners receive the name of the animation that ended, which the fixture
 * collects. The parsing and asset tests watch the log as well as the result, because bad input is
 * reported there while a usable description still comes back. Tests that load a figure by name
 * need the resource root set first, which their fixtures do in SetUp.
 */
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "common/LogLines.h"
#include "engine/FigureDescription.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/SkeletonState.h"

namespace {

using engine::FigureDescription;
using engine::SkeletonState;

// The run lengths in the tests depend on these durations: at 60 steps a second "once" ends after
// about 30 steps, "again" loops about every 15 and "next" ends after about 60. What is left out
// matters too: "again" names no motion and reads back as "still", and with no default skin given
// the first in the list, "plain", becomes it.
constexpr const char* kDescription = R"({
  "kind": "tofu", "size": [2, 1], "pivot": [0.5, 0.5], "skins": ["plain", "dotted"],
  "animations": [
    {"name": "once", "duration": 0.5, "loop": false, "motion": "settle"},
    {"name": "again", "duration": 0.25, "loop": true},
    {"name": "next", "duration": 1.0}
  ]})";

class Figure : public ::testing::Test {
 protected:
  // The listener is added in the constructor's body, when both members exist, and stays for the
  // whole test. It is therefore called before any listener a test adds itself, if listeners are
  // called in the order they were added, and it records names from every track.
  Figure() : state(FigureDescription::Parse(kDescription, "test")) {
    state.AddCompleteListener([this](const std::string& name) { completed.push_back(name); });
  }

  // Advances in 60 steps a second, as the game does.
  void Run(float seconds) {
    // Adding a half rounds to the nearest whole step, so a product that falls just under a whole
    // number in float does not lose one: 0.4 seconds gives 24.5, cut to 24 steps.
    for (int step = 0; step < static_cast<int>(seconds * 60.0f + 0.5f); ++step) state.Update(1.0f / 60.0f);
  }

  SkeletonState state;
  std::vector<std::string> completed;
};

TEST_F(Figure, DescriptionGivesKindSizeSkinsDurationsAndLoops) {
  const FigureDescription& description = state.description();
  EXPECT_EQ(description.kind, "tofu");
  EXPECT_FLOAT_EQ(description.size.x, 2.0f);
  EXPECT_EQ(description.defaultSkin, "plain");
  ASSERT_NE(description.FindAnimation("once"), nullptr);
  EXPECT_FLOAT_EQ(description.FindAnimation("once")->duration, 0.5f);
  EXPECT_FALSE(description.FindAnimation("once")->loop);
  EXPECT_TRUE(description.FindAnimation("again")->loop);
  EXPECT_EQ(description.FindAnimation("again")->motion, "still");
  EXPECT_EQ(description.FindAnimation("missing"), nullptr);
  // Played without a loop flag, an animation loops as described.
  state.SetAnimation(0, "again");
  EXPECT_TRUE(state.GetCurrent(0)->loop);
}

// After 0.4 of its 0.5 seconds nothing may be reported. The two further seconds run far past the
// end, so a second report would show up, and the track must still name the animation instead of
// being emptied.
TEST_F(Figure, NonLoopingAnimationCompletesOnceAndKeepsItsLastPose) {
  state.SetAnimation(0, "once", false);
  Run(0.4f);
  EXPECT_TRUE(completed.empty());
  Run(2.0f);
  EXPECT_EQ(completed, std::vector<std::string>{"once"});
  EXPECT_EQ(state.currentAnimation(0), "once");
}

TEST_F(Figure, LoopingAnimationCompletesAtEveryLoopEnd) {
  state.SetAnimation(0, "again", true);
  Run(1.1f);
  // 66 steps make 1.1 seconds, with loop ends at 0.25, 0.5, 0.75 and 1.0, which leaves the
  // animation about 0.1 into its fifth loop.
  EXPECT_EQ(completed, std::vector<std::string>(4, "again"));
  // One long step that spans several loops reports each of them.
  completed.clear();
  // From about 0.1 this step reaches 0.86, passing the ends at 0.25, 0.5 and 0.75, hence three
  // reports from a single Update.
  state.Update(0.76f);
  EXPECT_EQ(completed.size(), 3u);
}

// The two runs add up to 0.6 seconds, more than the 0.5 "once" lasts, so a completion here would
// mean that setting the same animation again had kept the old time.
TEST_F(Figure, ReplacingTheAnimationRestartsItsTime) {
  state.SetAnimation(0, "once", false);
  Run(0.3f);
  state.SetAnimation(0, "once", false);
  Run(0.3f);
  EXPECT_TRUE(completed.empty());
}

TEST_F(Figure, ListenerMayChangeTheAnimationAndRemoveItself) {
  int chained = 0;
  int id = 0;
  // The id is captured by reference because it is assigned only after AddCompleteListener has
  // returned; the listener reads it later, during Update. The early return keeps the loop ends of
  // "again" from being counted.
  id = state.AddCompleteListener([&](const std::string& name) {
    if (name != "once") return;
    ++chained;
    state.ClearTracks();
    state.SetAnimation(0, "again", true);
    state.RemoveCompleteListener(id);
  });
  state.SetAnimation(0, "once", false);
  Run(0.6f);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(state.currentAnimation(0), "again");
  Run(0.5f);
  EXPECT_EQ(chained, 1);
  // "again" starts when "once" ends at about 0.5, so the two runs give it about 0.6 seconds: it
  // ends at 0.25 and 0.5, twice. The fixture's own listener must have survived the removal of the
  // other one for these to be recorded.
  EXPECT_EQ(std::count(completed.begin(), completed.end(), "again"), 2);
}

TEST_F(Figure, ClearTracksAndSetupPose) {
  state.SetAnimation(0, "again", true);
  state.SetAnimation(2, "once", false);
  Run(0.1f);
  EXPECT_FALSE(state.inSetupPose());
  // The top entry is the one on the highest track in use, so track 2 hides track 0 until it is
  // cleared.
  EXPECT_EQ(state.TopEntry()->animation, "once");
  state.ClearTrack(2);
  EXPECT_EQ(state.TopEntry()->animation, "again");
  state.ClearTracks();
  state.SetToSetupPose();
  EXPECT_EQ(state.currentAnimation(0), "");
  EXPECT_EQ(state.TopEntry(), nullptr);
  EXPECT_TRUE(state.inSetupPose());
  // A full second is longer than either animation had left, so a track that was still running
  // after the clearing would report its end.
  Run(1.0f);
  EXPECT_TRUE(completed.empty());
}

TEST_F(Figure, QueuedAnimationFollowsWhenTheCurrentOneEnds) {
  state.SetAnimation(0, "once", false);
  state.AddAnimation(0, "next", false, 0.0f);
  Run(0.4f);
  EXPECT_EQ(state.currentAnimation(0), "once");
  Run(0.2f);
  EXPECT_EQ(state.currentAnimation(0), "next");
  // On an empty track a queued animation waits out its delay.
  state.AddAnimation(1, "once", false, 0.5f);
  // Until the delay is over the queued entry does not count as the top one, although its track is
  // higher than that of "next".
  EXPECT_EQ(state.TopEntry()->animation, "next");
  // This takes "next" to about 0.7 of its one second, so it is still playing, while "once" has
  // waited its 0.5 seconds and taken over as the top entry.
  Run(0.6f);
  EXPECT_EQ(state.TopEntry()->animation, "once");
}

// Both an unknown name and a track number out of range give a null entry, so callers must check
// the result before using it. Neither counts as an error in the log.
TEST_F(Figure, UnknownAnimationLeavesTheTrackAsItWas) {
  LogLines log;
  state.SetAnimation(0, "once", false);
  EXPECT_EQ(state.SetAnimation(0, "nope", true), nullptr);
  EXPECT_EQ(state.SetAnimation(99, "once", true), nullptr);
  EXPECT_EQ(state.currentAnimation(0), "once");
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Figure, MissingSkinIsReportedAndThePreviousSkinStays) {
  LogLines log;
  EXPECT_TRUE(state.SetSkin("dotted"));
  EXPECT_FALSE(state.SetSkin("striped"));
  EXPECT_EQ(state.skinName(), "dotted");
  EXPECT_FALSE(state.HasSkin("striped"));
  // Exactly one debug line is expected from the refused SetSkin, so asking HasSkin about the same
  // missing skin must stay silent.
  ASSERT_EQ(log.debug().size(), 1u);
  EXPECT_NE(log.debug()[0].find("striped"), std::string::npos);
  EXPECT_TRUE(log.errors().empty());
}

// At double speed 0.3 seconds count as 0.6, past the 0.5 that "once" lasts; at normal speed it
// would not have ended.
TEST_F(Figure, TimeScaleSpeedsTheTracksUp) {
  state.timeScale = 2.0f;
  state.SetAnimation(0, "once", false);
  Run(0.3f);
  EXPECT_EQ(completed, std::vector<std::string>{"once"});
}

TEST(FigureDescriptionParsing, MalformedDescriptionGivesOneErrorLineAndNoAnimations) {
  const char* texts[] = {
      "",
      "not json",
      "[1, 2, 3]",
      R"({"animations": 5})",
      R"({"animations": [{"duration": 1}]})",
      R"({"animations": [{"name": "a", "duration": -1}]})",
      R"({"animations": [{"name": "a", "duration": "long"}]})",
      R"({"size": [0, 1], "animations": []})",
      R"({"skins": [1, 2], "pivot": "middle"})",
  };
  // A new log for each text keeps the counts apart. However many faults a text holds, as the last
  // one does with its skins and pivot, it gives one line, and the size stays above zero even where
  // the text asks for 0.
  for (const char* text : texts) {
    LogLines log;
    FigureDescription description = FigureDescription::Parse(text, "broken");
    EXPECT_EQ(log.errors().size(), 1u) << text;
    EXPECT_TRUE(description.animations.empty()) << text;
    EXPECT_GT(description.size.x, 0.0f) << text;
  }
}

TEST(FigureDescriptionParsing, BadEntriesAreSkippedAndGoodOnesKept) {
  LogLines log;
  FigureDescription description = FigureDescription::Parse(
      R"({"animations": [{"name": "a", "duration": 1}, 7, {"name": "a"}, {"name": "b", "duration": 1e30}]})", "mixed");
  // Several entries are at fault, yet they share one error line. The number 7 and the second "a"
  // add no entry of their own, while "b" is kept with its huge duration held to at most 3600
  // seconds.
  EXPECT_EQ(log.errors().size(), 1u);
  ASSERT_EQ(description.animations.size(), 2u);
  EXPECT_LE(description.FindAnimation("b")->duration, 3600.0f);
}

class FigureAssets : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(CAPY_ASSET_DIR); }
};

TEST_F(FigureAssets, EveryAnimationTheGamePlaysExistsOnItsFigure) {
  // This list is written by hand, so an animation the game starts to play is checked only once its
  // name is added here.
  const std::map<std::string, std::vector<std::string>> played{
      {"capybara",
       {"main", "main_start", "start", "start_idle", "jump", "jump_super_L", "jump_super_R", "start_shaky", "lose_L",
        "lose_R", "boost_baloon_idle", "pelican_1", "pelican_2", "pelican_3", "move", "run", "idle"}},
      {"tofu", {"stick", "place_normal", "place_shaky", "hit", "place_combo", "tofu_combo"}},
      {"shield", {"idle", "break"}},
      {"balloon", {"pelican_1", "pelican_2", "pelican_3"}},
      {"coin", {"take"}},
      {"machine", {"no_start", "start", "idle", "trade"}},
      {"hand", {"hold"}},
  };
  for (const auto& [figure, animations] : played) {
    LogLines log;
    FigureDescription description = FigureDescription::Load(figure);
    EXPECT_TRUE(log.errors().empty()) << figure;
    for (const std::string& animation : animations) {
      EXPECT_NE(description.FindAnimation(animation), nullptr) << figure << " lacks " << animation;
    }
  }
  // The accessory and tool layers play whatever the body plays.
  FigureDescription body = FigureDescription::Load("capybara");
  // Durations must match as well as names: a layer with another length would end or loop at a
  // different moment from the body it is shown with.
  for (const char* layer : {"accessory", "tool"}) {
    FigureDescription description = FigureDescription::Load(layer);
    for (const auto& animation : body.animations) {
      const engine::FigureAnimation* same = description.FindAnimation(animation.name);
      ASSERT_NE(same, nullptr) << layer << " lacks " << animation.name;
      EXPECT_FLOAT_EQ(same->duration, animation.duration) << layer << " " << animation.name;
    }
  }
}

TEST_F(FigureAssets, EveryCatalogueSkinAndBuffLookExistsOnItsFigure) {
  std::ifstream file(std::string(CAPY_ASSET_DIR) + "/ItemData.json");
  nlohmann::json items = nlohmann::json::parse(file);
  const std::map<int, std::string> figureOfType{{1, "capybara"}, {2, "tofu"}, {3, "accessory"}, {5, "tool"}};
  std::map<std::string, FigureDescription> figures;
  for (const auto& [type, figure] : figureOfType) figures[figure] = FigureDescription::Load(figure);
  int checked = 0;
  for (const auto& item : items) {
    auto figure = figureOfType.find(item["type"].get<int>());
    // Item types that are not in the map above have no figure to check and are passed over.
    if (figure == figureOfType.end()) continue;
    EXPECT_TRUE(figures[figure->second].HasSkin(item["name"].get<std::string>()))
        << figure->second << " lacks " << item["name"];
    ++checked;
  }
  // A floor of 89 keeps the test from passing on an empty or cut-down catalogue, where the loop
  // would check little or nothing; more items are welcome.
  EXPECT_GE(checked, 39 + 23 + 16 + 11);
  for (const char* look : {"boost_gift", "boost_fly", "boost_shield", "tofu_19", "tofu_23"}) {
    EXPECT_TRUE(figures["tofu"].HasSkin(look)) << look;
  }
  EXPECT_EQ(figures["capybara"].defaultSkin, "cat_1");
}

TEST_F(FigureAssets, MissingDescriptionLogsOneErrorAndGivesAnEmptyFigure) {
  LogLines log;
  FigureDescription description = FigureDescription::Load("no_such_figure");
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(description.animations.empty());
  EXPECT_TRUE(description.skins.empty());
}

class FigureComponents : public EngineTest {
 protected:
  void SetUp() override { engine::Resources::SetRoot(CAPY_ASSET_DIR); }
};

TEST_F(FigureComponents, WorldAndUIFiguresAdvanceWithGameTimeAndServeTheSharedApi) {
  auto* object = engine::GameObject::Create("Capybara");
  auto* body = object->AddComponent<engine::SkeletonAnimation>();
  body->figure = "capybara";
  auto* avatar = object->AddComponent<engine::SkeletonGraphic>();
  avatar->figure = "coin";
  std::vector<std::string> completed;
  body->AddCompleteListener([&](const std::string& name) {
    completed.push_back(name);
    // As the capybara does after landing.
    if (name == "start") body->SetAnimation(0, "start_idle", true);
  });
  // Calls go through the shared interface here to show that it reaches the same playback as the
  // component, whose own listener and current animation are checked below.
  engine::SkeletonAnimationApi* api = body;
  api->ClearTracks();
  api->SetToSetupPose();
  api->SetAnimation(0, "start", false);
  avatar->SetAnimation(0, "take", false);
  StepSeconds(0.5);
  EXPECT_EQ(completed, std::vector<std::string>{"start"});
  EXPECT_EQ(body->currentAnimation(0), "start_idle");
  EXPECT_EQ(avatar->currentAnimation(0), "take");
  EXPECT_EQ(body->skinName(), "cat_1");
  EXPECT_FALSE(body->SetSkin("cat_999"));
  EXPECT_TRUE(body->SetSkin("cat_39"));

  engine::Time::SetTimeScale(0.0f);
  completed.clear();
  StepSeconds(5.0);
  EXPECT_TRUE(completed.empty());
  // The time scale is set by a static call and not on this test's objects, so it is put back to
  // normal for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(FigureComponents, ListenerThatDestroysItsFigureIsSafe) {
  auto* object = engine::GameObject::Create("Coin");
  auto* coin = object->AddComponent<engine::SkeletonAnimation>();
  coin->figure = "coin";
  int calls = 0;
  coin->AddCompleteListener([&](const std::string&) {
    ++calls;
    engine::Destroy(object);
  });
  coin->SetAnimation(0, "idle", true);
  // Several loop ends in one frame, the first of which destroys the object.
  engine.Step(3.5);
  StepFrames(3);
  EXPECT_EQ(engine.FindObjectByName("Coin"), nullptr);
  // The count is a lower bound: whether the later loop ends of that same long frame are still
  // reported after the destruction is left open. What must hold is that the object is gone a few
  // frames later.
  EXPECT_GE(calls, 1);
}

}  // namespace
