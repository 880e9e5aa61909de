/*
 * Covers a set of helpers: button tweens, number formatting, shuffling, the store link and
 * skeleton animation calls. The button tests step an engine and sample the button's scale, so they
 * check the course of a tween and its end state as well as any completion callback. The other
 * tests run without an engine fixture, but the random generator and the package identifier are
 * global, so tests seed the one where they depend on it and restore the other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimationApi.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/Ultils.h"
#include "platform/AppInfo.h"

namespace {

using ::testing::ElementsAre;

// The helpers scale buttons uniformly, so x stands for all axes.
float ScaleOf(const engine::GameObject* object) { return object->transform().localScale().x; }

class UltilsButtonTest : public EngineTest {
 protected:
  // The button's uniform scale after each frame, for count frames.
  std::vector<float> ScalesOver(int count) {
    std::vector<float> scales;
    for (int frame = 0; frame < count; ++frame) {
      StepFrames(1);
      // Sampled after the step, so element 0 is the scale after the first frame, not the starting
      // scale.
      scales.push_back(ScaleOf(button));
    }
    return scales;
  }

  engine::GameObject* button = engine::GameObject::Create("StartButton");
};

TEST_F(UltilsButtonTest, ShowBtnPopsFromZeroOverOneAndSettlesAtOne) {
  button->SetActive(false);
  Ultils::ShowBtn(button->transform());
  EXPECT_TRUE(button->activeSelf());
  // Checked before any frame runs: the button must already be at zero when it becomes active, or
  // it would show at full size for a moment.
  EXPECT_EQ(ScaleOf(button), 0.0f);

  std::vector<float> scales = ScalesOver(30);
  auto peak = std::max_element(scales.begin(), scales.end());
  EXPECT_NEAR(*peak, 1.2f, 1e-4f);
  // Element i is taken after i + 1 frames, hence the + 1. The peak is due at 0.2 s, which is 12
  // frames, and may be off by one and a half frames.
  EXPECT_NEAR(static_cast<float>(peak - scales.begin() + 1) * kFrame, 0.2, 1.5 * kFrame);
  EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1));
  // Together with the line before, this allows one rise and one fall. Equal neighbours pass, so
  // the scale may rest at 1 once it has settled.
  EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<>()));
  EXPECT_FLOAT_EQ(scales.back(), 1.0f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(UltilsButtonTest, HideBtnPopsOutThenRunsTheCompletionAndHides) {
  // An odd starting scale shows that HideBtn sets the button to 1 first and does not animate from
  // whatever it finds.
  button->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  int calls = 0;
  bool activeAtCompletion = false;
  float scaleAtCompletion = -1.0f;
  Ultils::HideBtn(button->transform(), [&] {
    ++calls;
    activeAtCompletion = button->activeSelf();
    scaleAtCompletion = ScaleOf(button);
  });
  EXPECT_EQ(ScaleOf(button), 1.0f);

  std::vector<float> scales = ScalesOver(30);
  EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.2f, 1e-4f);
  EXPECT_EQ(calls, 1);
  // The completion runs at scale 0 but before the object is deactivated, so a callback can still
  // rely on an active button.
  EXPECT_TRUE(activeAtCompletion);
  EXPECT_FLOAT_EQ(scaleAtCompletion, 0.0f);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(UltilsButtonTest, HideBtnWithoutCompletionStillHides) {
  Ultils::HideBtn(button->transform());
  StepSeconds(0.5);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(ScaleOf(button), 0.0f);
}

TEST_F(UltilsButtonTest, HideBtnOfADestroyedButtonEndsSilently) {
  int calls = 0;
  Ultils::HideBtn(button->transform(), [&] { ++calls; });
  StepSeconds(0.1);
  // Destroyed a tenth of a second in, while the tween is still running. The tween must end without
  // calling back, as its target is gone.
  engine::Destroy(button);
  StepSeconds(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(UltilsButtonTest, ReadyBtnPulsesBetweenTheScaleAndNineTenthsForEver) {
  Ultils::ReadyBtn(button, [] { return true; });
  // One way takes a second, so the pulse is at 0.9 after 1 s and back at 1 after 2 s.
  StepSeconds(1.0);
  EXPECT_NEAR(ScaleOf(button), 0.9f, 0.01f);
  StepSeconds(1.0);
  EXPECT_NEAR(ScaleOf(button), 1.0f, 0.01f);
  // That makes 12.5 s in all, a quarter into another two-second cycle, where the scale lies
  // strictly between the two ends.
  StepSeconds(10.5);
  EXPECT_GT(ScaleOf(button), 0.9f);
  EXPECT_LT(ScaleOf(button), 1.0f);
  // A single tween repeats for the whole time; new ones do not pile up with each cycle.
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
}

TEST_F(UltilsButtonTest, ReadyBtnOfAnUnavailableButtonStopsThePulseAndRestoresTheScale) {
  Ultils::ReadyBtn(button, [] { return true; });
  StepSeconds(0.5);
  ASSERT_LT(ScaleOf(button), 1.0f);

  Ultils::ReadyBtn(button, [] { return false; });
  // Read without a step in between: the pulse is stopped and the scale restored within the call
  // itself.
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
  EXPECT_EQ(ScaleOf(button), 1.0f);
  StepSeconds(0.5);
  EXPECT_EQ(ScaleOf(button), 1.0f);
  // A null button must be accepted; the test only needs the call to return.
  Ultils::ReadyBtn(nullptr, [] { return true; });
}

TEST(UltilsFormat, NumberTimeHasTwoDigitsAtLeast) {
  // Two digits are a minimum, not a limit: 123 keeps all three.
  const std::map<int, std::string> cases = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Ultils::FormatNumberTime(value), text) << value;
}

TEST(UltilsShuffle, ShortListsStayAndDrawNoNumber) {
  engine::Random::Seed(7);
  // A copy of the generator's whole state. A single draw would change it, so equality at the end
  // proves that short lists use up no random numbers.
  const std::mt19937_64 before = engine::Random::Generator();
  std::vector<int> empty;
  std::vector<std::string> single = {"only"};
  Ultils::Shuffle(empty);
  Ultils::Shuffle(single);
  EXPECT_TRUE(empty.empty());
  EXPECT_THAT(single, ElementsAre("only"));
  EXPECT_EQ(engine::Random::Generator(), before);
}

TEST(UltilsShuffle, SameSeedGivesTheSamePermutation) {
  std::vector<int> first(20);
  std::iota(first.begin(), first.end(), 0);
  std::vector<int> second = first;
  engine::Random::Seed(42);
  Ultils::Shuffle(first);
  engine::Random::Seed(42);
  Ultils::Shuffle(second);

  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()) && sorted.front() == 0 && sorted.back() == 19);
  // Twenty sorted integers from 0 to 19 without equal neighbours can only be each value once, so
  // nothing was lost or doubled.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // Guards against a Shuffle that does nothing, which would pass all the checks above.
  EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));
}

// Every order of three elements must be reachable about equally often; drawing k from
// 0 … n − 2 instead would only ever give the two rotations.
TEST(UltilsShuffle, EveryOrderOfThreeComesUpAboutEquallyOften) {
  engine::Random::Seed(2024);
  std::map<std::array<char, 3>, int> seen;
  for (int round = 0; round < 6000; ++round) {
    std::array<char, 3> letters = {'a', 'b', 'c'};
    Ultils::Shuffle(letters);
    ++seen[letters];
  }
  ASSERT_EQ(seen.size(), 6u);
  // 6000 rounds over six orders give about 1000 each. A floor of 800 leaves room for chance, and
  // the fixed seed makes the counts repeatable.
  for (const auto& [order, count] : seen) EXPECT_GT(count, 800) << std::string(order.begin(), order.end());
}

TEST(UltilsStore, LinkNamesThePackageThePlatformReports) {
  // Expects the default identifier to be in place, so it depends on other tests restoring it, as
  // this one does at its end.
  EXPECT_EQ(Ultils::GetUrlGameOnStore(), "market://details?id=com.velmoran.capybaratofu");
  platform::AppInfo::SetPackageIdentifier("com.example.other");
  EXPECT_EQ(Ultils::GetUrlGameOnStore(), "market://details?id=com.example.other");
  platform::AppInfo::SetPackageIdentifier(platform::AppInfo::kDefaultPackageIdentifier);
}

// Writes each call down as text in one list, so a comparison checks which calls came, their order
// and their arguments at once.
class RecordingSkeleton : public engine::SkeletonAnimationApi {
 public:
  void ClearTracks() override { calls.push_back("clear"); }
  void SetToSetupPose() override { calls.push_back("setup pose"); }
  void SetAnimation(int track, const std::string& name, bool loop) override {
    calls.push_back(std::to_string(track) + " " + name + (loop ? " loop" : " once"));
  }
  std::vector<std::string> calls;
};

TEST(UltilsAnimation, ClearsAndResetsOnlyWhenAskedThenSetsTrackZero) {
  struct Case {
    bool clearTracks;
    bool resetBones;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {false, false, {"0 jump once"}},
      {true, false, {"clear", "0 jump once"}},
      {false, true, {"setup pose", "0 jump once"}},
      {true, true, {"clear", "setup pose", "0 jump once"}},
  };
  for (const Case& test : cases) {
    RecordingSkeleton skeleton;
    // Clearing and resetting must come before the new animation is set, as the expected lists
    // show; the track is 0 in each case.
    Ultils::SetAnimation(&skeleton, "jump", false, test.clearTracks, test.resetBones);
    EXPECT_EQ(skeleton.calls, test.calls) << test.clearTracks << test.resetBones;
  }
  RecordingSkeleton looping;
  Ultils::SetAnimation(&looping, "idle", true, false, false);
  EXPECT_THAT(looping.calls, ElementsAre("0 idle loop"));
  // A null skeleton must be ignored even when clearing and resetting are both requested.
  Ultils::SetAnimation(nullptr, "idle", true, true, true);
}

}  // namespace
