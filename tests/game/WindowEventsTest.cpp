/*
 * Feeds SDL events into the queue, lets the event pump read them and checks what reaches the
 * engine. Window events should arrive as pause and focus calls on a component, a quit event should
 * make Poll return false, and keys should turn into tap and back input. Events are pushed first
 * and take effect at the next Poll.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/EventPump.h"
#include "app/Window.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace {

// Records the lifecycle calls in the order they arrive, so a test can compare both their order and
// their number.
class LifecycleLog : public engine::Component {
  ENGINE_COMPONENT(LifecycleLog, engine::Component)
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

// A real window on SDL's dummy video driver, fed with the events a desktop would send.
class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open("test", 540, 960));
    log = engine::GameObject::Create("Log")->AddComponent<LifecycleLog>();
  }

  void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    // The event carries the id of the fixture's own window, so it is addressed to the window that
    // Poll is given.
    event.window.windowID = SDL_GetWindowID(window.sdlWindow());
    SDL_PushEvent(&event);
  }
  void PushKey(SDL_Keycode key, Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  // Declared first and so destroyed last, after the pump and the window. The log component is
  // created through the engine, and the fixture keeps just a plain pointer to it.
  engine::Engine engine;
  app::Window window;
  app::EventPump pump;
  LifecycleLog* log = nullptr;
};

TEST_F(WindowEventsTest, MinimizeAndRestorePauseAndResumeOnceEach) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The repeated minimize must not cause a second pause, so five events lead to four calls.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(pump.Poll(engine, window));
  EXPECT_EQ(log->seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
}

TEST_F(WindowEventsTest, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(pump.Poll(engine, window));
}

TEST_F(WindowEventsTest, SpaceActsAsATapAndEscapeAsTheBackKey) {
  PushKey(SDLK_SPACE, SDL_KEYDOWN);
  PushKey(SDLK_ESCAPE, SDL_KEYDOWN);
  ASSERT_TRUE(pump.Poll(engine, window));
  // The key queries are made after latching, which turns the input gathered by Poll into the state
  // of one frame. The release below needs a Poll and a latch of its own.
  engine::Input::LatchFrame();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Escape));
  PushKey(SDLK_SPACE, SDL_KEYUP);
  ASSERT_TRUE(pump.Poll(engine, window));
  engine::Input::LatchFrame();
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

}  // namespace
