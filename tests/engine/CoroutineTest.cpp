/*
 * Checks how coroutines started on a component run, wait, nest and stop. The routines append words
 * to a shared list around their waits; the tests start some of them, step frames and compare the
 * list, so a missing word tells as much as a present one. A routine runs to its first wait inside
 * the start call itself, which is why words are expected before a frame has passed.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace {

class Sequencer : public engine::Component {
  ENGINE_COMPONENT(Sequencer, engine::Component)
 public:
  std::vector<std::string> steps;
  bool flag = false;

  engine::Routine GameTimeWait(float seconds) {
    steps.push_back("begin");
    co_await engine::WaitForSeconds{seconds};
    steps.push_back("end");
  }
  engine::Routine RealTimeWait(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    steps.push_back("real");
  }
  engine::Routine Inner() {
    steps.push_back("inner-begin");
    co_await engine::NextFrame{};
    steps.push_back("inner-end");
  }
  engine::Routine Outer() {
    steps.push_back("outer-begin");
    co_await Inner();
    steps.push_back("outer-end");
  }
  engine::Routine UntilFlag() {
    // The lambda reads the flag through this whenever the wait is checked, so the component has to
    // outlive the routine.
    co_await engine::WaitUntil{[this] { return flag; }};
    steps.push_back("flag");
  }
  engine::Routine AtEndOfFrame() {
    co_await engine::EndOfFrame{};
    steps.push_back("end-of-frame");
  }
  engine::Routine StopsItself() {
    steps.push_back("before");
    // Stopping from inside does not cut the running code short: the routine goes on to its next
    // co_await and is not resumed from there.
    StopAllCoroutines();
    co_await engine::NextFrame{};
    steps.push_back("after");
  }
};

class CoroutineTest : public EngineTest {
 protected:
  Sequencer* MakeSequencer() { return engine::GameObject::Create("Sequencer")->AddComponent<Sequencer>(); }
};

TEST_F(CoroutineTest, RunsToTheFirstWaitWhenStartedAndWakesAfterGameTime) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->StartCoroutine(sequencer->GameTimeWait(0.5f));
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin"}));
  // Half a second is 30 frames of a sixtieth each, so 29 must leave the wait open and one more
  // must end it.
  StepFrames(29);
  EXPECT_EQ(sequencer->steps.size(), 1u);
  StepFrames(1);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(CoroutineTest, StopsWhenItsOwnerIsDeactivated) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->StartCoroutine(sequencer->GameTimeWait(0.1f));
  sequencer->gameObject()->SetActive(false);
  // Switching the object back on must not revive the routine; 30 frames are well past its 0.1 s.
  sequencer->gameObject()->SetActive(true);
  StepFrames(30);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine.coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, StopsWhenItsOwnerIsDestroyedButNotWhenMerelyDisabled) {
  Sequencer* kept = MakeSequencer();
  kept->StartCoroutine(kept->GameTimeWait(0.1f));
  // Disabling the component alone leaves its routine running, so this one still reaches "end"
  // within the 10 frames.
  kept->SetEnabled(false);
  Sequencer* doomed = MakeSequencer();
  doomed->StartCoroutine(doomed->GameTimeWait(0.1f));
  engine::Destroy(doomed->gameObject());
  StepFrames(10);
  EXPECT_EQ(kept->steps, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(engine.coroutines().runningCount(), 0u);
}

TEST_F(CoroutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->StartCoroutine(sequencer->GameTimeWait(0.25f));
  sequencer->StartCoroutine(sequencer->RealTimeWait(0.25f));
  // At scale zero 20 frames are a third of a real second but no game time, so only the real-time
  // wait of 0.25 s ends.
  engine::Time::SetTimeScale(0.0f);
  StepFrames(20);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin", "real"}));
  engine::Time::SetTimeScale(1.0f);
  StepFrames(20);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin", "real", "end"}));
}

TEST_F(CoroutineTest, NestedSequenceRunsInlineAndResumesItsParent) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->StartCoroutine(sequencer->Outer());
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  // One frame ends the inner wait, and the parent goes on in that same frame without costing
  // another.
  StepFrames(1);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(CoroutineTest, WaitUntilAndEndOfFrame) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->StartCoroutine(sequencer->UntilFlag());
  sequencer->StartCoroutine(sequencer->AtEndOfFrame());
  StepFrames(3);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"end-of-frame"}));
  sequencer->flag = true;
  StepFrames(1);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"end-of-frame", "flag"}));
}

TEST_F(CoroutineTest, StopOneByOneOrFromInside) {
  Sequencer* sequencer = MakeSequencer();
  engine::CoroutineId first = sequencer->StartCoroutine(sequencer->GameTimeWait(0.1f));
  sequencer->StartCoroutine(sequencer->RealTimeWait(0.1f));
  // "begin" is already in the list, as the start call put it there; stopping only keeps "end" out.
  sequencer->StopCoroutine(first);
  EXPECT_FALSE(engine.coroutines().IsRunning(first));
  StepFrames(10);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"begin", "real"}));

  sequencer->steps.clear();
  sequencer->StartCoroutine(sequencer->StopsItself());
  StepFrames(3);
  EXPECT_EQ(sequencer->steps, (std::vector<std::string>{"before"}));
}

TEST_F(CoroutineTest, CannotStartOnAnInactiveObject) {
  Sequencer* sequencer = MakeSequencer();
  sequencer->gameObject()->SetActive(false);
  LogLines logged;
  // A refused start returns id 0 and logs one error. The list stays empty because calling the
  // routine function does not yet run its body.
  EXPECT_EQ(sequencer->StartCoroutine(sequencer->GameTimeWait(0.1f)), 0u);
  EXPECT_EQ(logged.errors().size(), 1u);
  EXPECT_TRUE(sequencer->steps.empty());
}

}  // namespace
