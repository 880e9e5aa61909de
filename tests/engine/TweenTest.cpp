/*
 * Steps an engine by hand in frames of a sixtieth of a second and checks where tweens have brought
 * their targets, which callbacks have run and what is still active. A tween is started by a free
 * function, shaped by chained setters and then advanced by the engine's own step. It ends by
 * finishing, by being killed through its handle, target or id, or by the destruction of its
 * target. Expected values come from elapsed time and ease, so most tests choose Linear to keep the
 * sums simple.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Stands in for a drawing component that fades through its own colour.
class Label : public engine::Component {
  ENGINE_COMPONENT(Label, engine::Component)

 public:
  engine::Tween Fade(float alpha, float duration) {
    // The tween reads and writes through closures that hold this label. SetTarget ties it to the
    // label, so KillTweensOf(label) finds it and destroying the label ends it before the closures
    // could use a dead pointer.
    return engine::tween::Fade([this] { return color; }, [this](engine::Color c) { color = c; }, alpha, duration)
        .SetTarget(this);
  }

  // Starts fully transparent with three different channels, so a fade that touched more than alpha
  // would show.
  engine::Color color{0.2f, 0.4f, 0.6f, 0.0f};
};

class TweenTest : public ::testing::Test {
 protected:
  // Steps whole frames covering `seconds` (a fraction of a frame is rounded to the nearest).
  void Advance(double seconds) {
    // Adding a half before the cut rounds to the nearest frame; without it a quotient such as
    // 14.9999 would lose one. 0.25 seconds make 15 frames.
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int frame = 0; frame < frames; ++frame) engine.Step(kFrame);
  }

  engine::TweenManager& tweens() { return engine.tweens(); }
  float X(engine::GameObject* object) { return object->transform().position().x; }

  // Create is given no engine, so one must exist before the objects below. Members are initialised
  // in the order they are declared, which is why the engine stands first.
  engine::Engine engine;
  engine::GameObject* box = engine::GameObject::Create("Box");
  engine::GameObject* other = engine::GameObject::Create("Other");
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
  int completions = 0;
  engine::Tween tween = engine::tween::Move(box, {4.0f, 2.0f, 0.0f}, 0.5f).OnComplete([&] { ++completions; });

  Advance(0.25);
  // Just bounds here, because the default ease is not linear.
  EXPECT_GT(X(box), 0.0f);
  EXPECT_LT(X(box), 4.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween.IsActive());

  Advance(1.0);
  // Compared exactly: the last update must put the target on the end value and not merely close to
  // it, even when time runs past the end.
  EXPECT_EQ(box->transform().position(), (engine::Vec3{4.0f, 2.0f, 0.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  engine::tween::MoveX(box, 1.0f, 1.0f);
  Advance(0.5);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would read 0.5.
  EXPECT_NEAR(X(box), 0.75f, 1e-3f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedTo) {
  int completions = 0;
  engine::Tween stopped = engine::tween::MoveX(box, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  engine::Tween finished = engine::tween::MoveX(other, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Advance(0.2);
  float stoppedAt = X(box);

  stopped.Kill();
  // Kill(true) jumps to the end value and runs the completion callback. The second call meets a
  // tween that is already over and must not run it again, hence one completion in total.
  finished.Kill(true);
  finished.Kill(true);
  Advance(1.5);

  EXPECT_FLOAT_EQ(X(box), stoppedAt);
  EXPECT_FLOAT_EQ(X(other), 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(stopped.IsActive());
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTarget) {
  int tag = 0;
  float value = 0.0f;
  engine::tween::MoveX(box, 10.0f, 1.0f);
  engine::tween::Scale(box, 2.0f, 1.0f);
  engine::Tween untouched = engine::tween::MoveX(other, 10.0f, 1.0f);
  engine::Tween byId =
      engine::tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetId(&tag);

  // Move and scale both have the box's transform as target, not the game object, so the count is
  // 2. All of these are killed before the first frame, so the values below are still the starting
  // ones.
  EXPECT_EQ(tweens().KillTweensOf(&box->transform()), 2);
  EXPECT_EQ(tweens().KillTweensOf(&tag), 1);
  Advance(0.5);

  EXPECT_FLOAT_EQ(X(box), 0.0f);
  EXPECT_EQ(box->transform().localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(byId.IsActive());
  EXPECT_TRUE(untouched.IsActive());
  EXPECT_GT(X(other), 0.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  int calls = 0;
  engine::Tween move = engine::tween::Move(box, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++calls; });
  // A delayed call moves nothing. SetTarget gives it an owner, and destroying that owner cancels
  // the call.
  engine::Tween linked = engine::tween::DelayedCall(0.5f, [&] { ++calls; }).SetTarget(other);
  Advance(0.1);

  engine::Destroy(box);
  engine::Destroy(other);
  Advance(2.0);

  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndCompleteAfterTheLastRound) {
  int completions = 0;
  engine::tween::MoveX(box, 1.0f, 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([&] { ++completions; });

  Advance(0.25);
  EXPECT_NEAR(X(box), 0.5f, 1e-3f);
  // Now at 2/3 second, which is 1/6 into the second round of 1/2. A third of the way back leaves 1
  // - 1/3 = 2/3.
  Advance(0.25 + 0.5 / 3.0);
  EXPECT_NEAR(X(box), 2.0f / 3.0f, 1e-3f);  // on its way back
  EXPECT_EQ(completions, 0);
  Advance(1.0);
  // Two yoyo rounds end where they began, so the final value is 0 and not the target of 1.
  EXPECT_FLOAT_EQ(X(box), 0.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsStartEachRoundAgain) {
  int completions = 0;
  engine::tween::MoveX(box, 1.0f, 0.5f).SetEase(engine::Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });

  // 1.25 seconds are two full rounds and half of the third. Without a loop type each round starts
  // from 0 again, so the box stands at 0.5.
  Advance(1.0 + 0.25);
  EXPECT_NEAR(X(box), 0.5f, 1e-3f);
  EXPECT_EQ(completions, 0);
  Advance(1.0);
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
  int completions = 0;
  engine::Tween pulse = engine::tween::Scale(box, 0.9f, 0.7f)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .OnComplete([&] { ++completions; });
  // Start values outside what is expected of each, so the first sample replaces them.
  float smallest = 1.0f;
  float largest = 0.0f;
  // Thirty seconds, close to 43 rounds. A round of 0.7 seconds is 42 frames, so samples fall on
  // the turning points themselves.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.Step(kFrame);
    float scale = box->transform().localScale().x;
    smallest = std::min(smallest, scale);
    largest = std::max(largest, scale);
  }
  EXPECT_TRUE(pulse.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(smallest, 0.9f, 2e-3f);
  EXPECT_NEAR(largest, 1.0f, 2e-3f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  engine::Time::SetTimeScale(0.0f);
  engine::tween::MoveX(box, 1.0f, 0.5f);
  // SetUpdate(true) makes a tween follow real frame time; the plain one above stands still at time
  // scale 0.
  engine::tween::MoveX(other, 1.0f, 0.5f).SetUpdate(true);
  bool called = false;
  engine::tween::DelayedCall(0.2f, [&] { called = true; }).SetUpdate(true);

  Advance(1.0);

  EXPECT_FLOAT_EQ(X(box), 0.0f);
  EXPECT_FLOAT_EQ(X(other), 1.0f);
  EXPECT_TRUE(called);
  // The time scale is set through a static call, so it is put back to keep later tests running at
  // normal speed.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DelayedCallWaitsForItsDelay) {
  int calls = 0;
  engine::tween::DelayedCall(0.5f, [&] { ++calls; });
  Advance(0.4);
  EXPECT_EQ(calls, 0);
  Advance(0.2);
  EXPECT_EQ(calls, 1);
  Advance(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheTargetIsWhenItBegins) {
  engine::tween::MoveX(box, 10.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
  Advance(0.25);
  box->transform().SetPosition({6.0f, 0.0f, 0.0f});
  Advance(0.25 + 0.25);
  // The start value is read when the delay ends, not when the tween is made. Half of the way from
  // 6 to 10 is 8; a start remembered from creation would give 5.
  EXPECT_NEAR(X(box), 8.0f, 0.1f);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStartValue) {
  box->transform().SetPosition({0.0f, 3.0f, 0.0f});
  // Relative turns the end value into an offset: 3 + (-1) = 2.
  engine::tween::MoveY(box, -1.0f, 0.1f).SetRelative();
  Advance(0.5);
  EXPECT_FLOAT_EQ(box->transform().position().y, 2.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  int otherCompletions = 0;
  engine::Tween started;
  engine::Tween victim = engine::tween::MoveX(other, 1.0f, 0.1f).OnComplete([&] { ++otherCompletions; });
  // Declared ahead of both lambdas because they capture it by reference; it gets its tween further
  // down, before any callback can run.
  engine::Tween self;
  // Fires in the third frame, at 0.05 seconds. KillAll then also meets the tween whose callback is
  // running, while the manager is in the middle of its update, and the tween started afterwards
  // must survive it.
  engine::tween::DelayedCall(0.04f, [&] {
    victim.Kill();
    self.Kill();
    engine.tweens().KillAll();
    started = engine::tween::MoveX(box, 1.0f, 0.2f).SetEase(engine::Ease::Linear);
  });
  // Ends itself from its own update callback, so the Kill in the delayed call later meets a dead
  // handle and must do nothing.
  self = engine::tween::MoveY(box, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });

  Advance(0.05);
  EXPECT_FLOAT_EQ(X(box), 0.0f);  // started from a callback: runs from the next update
  EXPECT_TRUE(started.IsActive());
  Advance(0.1);
  // Six frames after the start: half of 0.2 seconds.
  EXPECT_NEAR(X(box), 0.5f, 1e-3f);
  Advance(1.0);

  EXPECT_EQ(otherCompletions, 0);
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, KillAllWithCompletionRunsEachCallbackOnce) {
  std::vector<int> completed;
  for (int index = 0; index < 3; ++index) {
    engine::tween::Scale(box, 2.0f, 1.0f).OnComplete([&completed, index] {
      completed.push_back(index);
      // Asks to complete everything again from inside a completion. A tween must count as finished
      // before its callback runs, or this would call itself without end or list an index twice.
      engine::Engine::Current().tweens().KillAll(true);
    });
  }
  tweens().KillAll(true);
  Advance(2.0);
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 2.0f);
}

TEST_F(TweenTest, JumpPeaksAtItsPowerAndLandsOnItsEnd) {
  box->transform().SetPosition({0.0f, 1.0f, 0.0f});
  // The peak is the start height plus the jump power, 1 + 5 = 6. With a linear ease it falls on
  // half time, which is frame 30, so the sampling meets it exactly.
  engine::tween::Jump(box, {4.0f, 1.0f, 0.0f}, 5.0f, 1, 1.0f).SetEase(engine::Ease::Linear);
  float highest = 0.0f;
  // Ten frames more than the jump takes, so the landing is included.
  for (int frame = 0; frame < 70; ++frame) {
    engine.Step(kFrame);
    highest = std::max(highest, box->transform().position().y);
  }
  EXPECT_NEAR(highest, 6.0f, 1e-3f);
  EXPECT_EQ(box->transform().position(), (engine::Vec3{4.0f, 1.0f, 0.0f}));
}

TEST_F(TweenTest, SequencePlaysStepsInOrderAndTogether) {
  engine::GameObject* arrow = engine::GameObject::Create("Arrow");
  box->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  std::vector<double> callbackTimes;
  engine::tween::NewSequence()
      .Append(engine::tween::Scale(box, 1.1f, 0.2f).SetEase(engine::Ease::Linear))
      .Append(engine::tween::Scale(box, 1.0f, 0.1f).SetEase(engine::Ease::Linear))
      .Join(engine::tween::Scale(arrow, {-1.0f, 1.0f, 1.0f}, 0.2f).SetEase(engine::Ease::Linear))
      .AppendCallback([&] { callbackTimes.push_back(engine::Time::timeAsDouble()); });

  Advance(0.1);
  EXPECT_NEAR(box->transform().localScale().x, 0.55f, 1e-3f);
  EXPECT_FLOAT_EQ(arrow->transform().localScale().x, 1.0f);  // not started yet
  Advance(0.15);
  // At 0.25 seconds the box is halfway from 1.1 to 1.0. The arrow is a quarter of the way from 1
  // to -1, which is 0.5.
  EXPECT_NEAR(box->transform().localScale().x, 1.05f, 1e-3f);
  EXPECT_NEAR(arrow->transform().localScale().x, 0.5f, 1e-3f);
  Advance(0.5);

  EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(arrow->transform().localScale().x, -1.0f);
  ASSERT_EQ(callbackTimes.size(), 1u);
  // Callbacks run on frame steps, so the time may be off by up to one frame.
  EXPECT_NEAR(callbackTimes[0], 0.4, kFrame);
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
  Label* label = box->AddComponent<Label>();
  label->Fade(1.0f, 0.2f);
  Advance(0.5);
  EXPECT_EQ(label->color, (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(TweenTest, ComponentTargetIsKilledByItselfAndByItsDestruction) {
  Label* killed = box->AddComponent<Label>();
  Label* destroyed = other->AddComponent<Label>();
  int completions = 0;
  killed->Fade(1.0f, 0.5f).OnComplete([&] { ++completions; });
  destroyed->Fade(1.0f, 0.5f).OnComplete([&] { ++completions; });

  EXPECT_EQ(tweens().KillTweensOf(killed), 1);
  // Destroys the component and not its game object; that alone must end the fade.
  engine::Destroy(destroyed);
  Advance(1.0);

  // Killed before the first frame, so alpha has not left 0.
  EXPECT_FLOAT_EQ(killed->color.a, 0.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, AnchoredMoveWritesTheRectangle) {
  box->transform().isRect = true;
  box->transform().rect.anchoredPosition = {10.0f, -750.0f};
  engine::tween::AnchorPosY(box, 444.0f, 0.5f);
  Advance(1.0);
  // The x of 10 must come through unchanged, as the tween drives y alone.
  EXPECT_EQ(box->transform().rect.anchoredPosition, (engine::Vec2{10.0f, 444.0f}));
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  using engine::Ease;
  // The list is written by hand, so a new ease is covered once it is added here.
  const Ease eases[] = {
      Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
      Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
      Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
      Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
      Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
      Ease::InOutBounce,
  };
  for (Ease ease : eases) {
    // Adds the ease's number to a failure message, since the checks below are the same for each
    // curve.
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(engine::ApplyEase(ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::ApplyEase(ease, 1.0f), 1.0f, 1e-5f);
    float middle = engine::ApplyEase(ease, 0.5f);
    // Back and elastic curves may overshoot 0 to 1, so the middle gets a wider range. The check
    // catches runaway or NaN results, as a comparison with NaN is false.
    EXPECT_TRUE(middle > -0.5f && middle < 1.5f) << middle;
  }
}

}  // namespace
