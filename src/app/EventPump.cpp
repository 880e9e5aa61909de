/*
 * Drains SDL's event queue and turns the events into queued input or lifecycle calls on the
 * engine. Poll passes key events to HandleKey and sends both background and minimise changes
 * through SetPaused, so the two share one paused state. The last pointer position is kept between
 * events and between polls, because a key that stands in for a tap has no position of its own.
 */
#include "app/EventPump.h"

#include <SDL.h>

#include "app/Window.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace app {
namespace {

// SDL counts y from the top; the game counts it from the bottom.
engine::Vec2 ToScreen(int x, int y, const Window& window) {
  // In a window 960 high, an SDL y of 100 becomes 860.
  return {static_cast<float>(x), window.size().y - static_cast<float>(y)};
}

// Space and Enter stand in for a tap, unless the player is typing into a text field.
bool ActsAsTap(SDL_Keycode key) { return (key == SDLK_SPACE || key == SDLK_RETURN) && !SDL_IsTextInputActive(); }

// Other keys queue nothing here; typed characters arrive separately as SDL_TEXTINPUT.
void QueueKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      engine::Input::QueueKeyDown(engine::Key::Escape);
      break;
    case SDLK_AC_BACK:
      engine::Input::QueueKeyDown(engine::Key::Back);
      break;
    case SDLK_SPACE:
      engine::Input::QueueKeyDown(engine::Key::Space);
      break;
    case SDLK_RETURN:
      engine::Input::QueueKeyDown(engine::Key::Return);
      break;
    case SDLK_BACKSPACE:
      engine::Input::QueueKeyDown(engine::Key::Backspace);
      break;
    default:
      break;
  }
}

}  // namespace

// Minimising and going to the background can both report the same change. Repeats are dropped, so
// the engine hears of each pause and each resume once.
void EventPump::SetPaused(engine::Engine& engine, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine.SendApplicationPause(paused);
}

void EventPump::HandleKey(const SDL_KeyboardEvent& key, Window& window) {
  SDL_Keycode code = key.keysym.sym;
  // Holding Backspace keeps deleting; every other held key counts once.
  if (key.repeat && code != SDLK_BACKSPACE) return;
  bool pressed = key.type == SDL_KEYDOWN;
  // A press also goes on to QueueKey below, so Space gives the game both a pointer press and the
  // key.
  if (ActsAsTap(code)) {
    if (pressed) {
      engine::Input::QueuePointerDown(lastPointer_);
    } else {
      engine::Input::QueuePointerUp(lastPointer_);
    }
  }
  if (!pressed) return;
  if (code == SDLK_F11) window.ToggleFullscreen();
  QueueKey(code);
}

namespace {

// Wider than what Poll acts on: the wheel, fingers and the other mouse buttons count as player
// activity although they queue nothing. Window and lifecycle events do not count.
bool IsPlayerInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool EventPump::Poll(engine::Engine& engine, Window& window) {
  SDL_Event event;
  hadInput_ = false;
  while (SDL_PollEvent(&event)) {
    hadInput_ = hadInput_ || IsPlayerInput(event.type);
    switch (event.type) {
      case SDL_QUIT:
        // Returns at once and leaves any later events in the queue.
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        lastPointer_ = ToScreen(event.button.x, event.button.y, window);
        engine::Input::QueuePointerDown(lastPointer_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        lastPointer_ = ToScreen(event.button.x, event.button.y, window);
        engine::Input::QueuePointerUp(lastPointer_);
        break;
      case SDL_MOUSEMOTION:
        // Followed even with no button held, so a tap by key lands where the cursor is.
        lastPointer_ = ToScreen(event.motion.x, event.motion.y, window);
        engine::Input::QueuePointerMove(lastPointer_);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(event.key, window);
        break;
      case SDL_TEXTINPUT:
        engine::Input::QueueText(event.text.text);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(engine, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(engine, false);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SendApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SendApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(engine, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            SetPaused(engine, false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace app
