/*
 * Turns queued pointer, key and text events into a state that stays the same for a whole frame.
 * The Queue functions only append; LatchFrame applies the events in arrival order, and the getters
 * read the result. It must run once per frame, before anything reads input, because it also ends
 * the previous frame's presses, releases, keys and text.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {
namespace {

struct PointerEvent {
  enum class Kind { Down, Up, Move } kind;
  Vec2 position;
};

struct InputState {
  // Collected here until the next LatchFrame; the fields after these are what the getters see.
  std::vector<PointerEvent> queued;
  std::vector<Key> queuedKeys;
  std::string queuedText;

  bool down = false;
  bool held = false;
  bool up = false;
  Vec2 position;
  std::vector<Key> keysDown;
  std::string text;
  // A release that arrives in the same frame as its press is delivered one frame later,
  // so the press is seen as held for one frame.
  bool releasePending = false;
};

InputState state;

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && state.down; }
bool Input::GetMouseButton(int button) { return button == 0 && state.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state.up; }
Vec2 Input::mousePosition() { return state.position; }

bool Input::GetKeyDown(Key key) {
  return std::find(state.keysDown.begin(), state.keysDown.end(), key) != state.keysDown.end();
}

void Input::QueuePointerDown(Vec2 screenPosition) {
  state.queued.push_back({PointerEvent::Kind::Down, screenPosition});
}
void Input::QueuePointerUp(Vec2 screenPosition) { state.queued.push_back({PointerEvent::Kind::Up, screenPosition}); }
void Input::QueuePointerMove(Vec2 screenPosition) {
  state.queued.push_back({PointerEvent::Kind::Move, screenPosition});
}
void Input::QueueKeyDown(Key key) { state.queuedKeys.push_back(key); }
void Input::QueueText(const std::string& text) { state.queuedText += text; }
const std::string& Input::typedText() { return state.text; }

// Also drops events still queued and a pending release.
void Input::Reset() { state = InputState{}; }

void Input::LatchFrame() {
  state.down = false;
  state.up = false;
  // Runs before the new events, so a press arriving in this frame starts a new hold and both down
  // and up are reported.
  if (state.releasePending) {
    state.releasePending = false;
    state.held = false;
    state.up = true;
  }
  for (const PointerEvent& event : state.queued) {
    state.position = event.position;
    // While held, a further press only moves the pointer. So press, release, press within one
    // frame counts as one press.
    if (event.kind == PointerEvent::Kind::Down && !state.held) {
      state.down = true;
      state.held = true;
    } else if (event.kind == PointerEvent::Kind::Up && state.held) {
      if (state.down) {
        state.releasePending = true;
      } else {
        state.held = false;
        state.up = true;
      }
    }
  }
  state.queued.clear();
  // Keys and text last one frame. The queues are cleared after the move because a moved-from
  // container has no guaranteed content.
  state.keysDown = std::move(state.queuedKeys);
  state.queuedKeys.clear();
  state.text = std::move(state.queuedText);
  state.queuedText.clear();
}

}  // namespace engine
