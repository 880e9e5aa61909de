#include "app/EventPump.h"

#include <SDL.h>

#include "app/Window.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace app {
namespace {

// SDL counts y from the top; the game counts it from the bottom.
engine::Vec2 ToScreen(int x, int y, const Window& window) {
  return {static_cast<float>(x), window.size().y - static_cast<float>(y)};
}

void QueueKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: engine::Input::QueueKeyDown(engine::Key::Escape); break;
    case SDLK_AC_BACK: engine::Input::QueueKeyDown(engine::Key::Back); break;
    case SDLK_SPACE: engine::Input::QueueKeyDown(engine::Key::Space); break;
    case SDLK_RETURN: engine::Input::QueueKeyDown(engine::Key::Return); break;
    case SDLK_BACKSPACE: engine::Input::QueueKeyDown(engine::Key::Backspace); break;
    default: break;
  }
}

}  // namespace

void EventPump::SetPaused(engine::Engine& engine, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine.SendApplicationPause(paused);
}

bool EventPump::Poll(engine::Engine& engine, const Window& window) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: return false;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) engine::Input::QueuePointerDown(ToScreen(event.button.x, event.button.y, window));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) engine::Input::QueuePointerUp(ToScreen(event.button.x, event.button.y, window));
        break;
      case SDL_MOUSEMOTION: engine::Input::QueuePointerMove(ToScreen(event.motion.x, event.motion.y, window)); break;
      case SDL_KEYDOWN:
        if (!event.key.repeat) QueueKey(event.key.keysym.sym);
        break;
      case SDL_TEXTINPUT: engine::Input::QueueText(event.text.text); break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(engine, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(engine, false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendApplicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: engine.SendApplicationFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: SetPaused(engine, true); break;
          case SDL_WINDOWEVENT_RESTORED: SetPaused(engine, false); break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace app
