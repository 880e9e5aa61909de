#include "app/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace app {

Window::~Window() { Close(); }

bool Window::Open(const char* title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Errorf("Cannot start the video system: {}", SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Errorf("Cannot open the window: {}", SDL_GetError());
    Close();
    return false;
  }
  SetIcon();
  // SDL turns text input on by default; the game's text fields turn it on while focused.
  SDL_StopTextInput();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Log::Errorf("Cannot create a renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  return true;
}

void Window::SetIcon() {
  std::optional<std::filesystem::path> file =
      engine::Resources::PathOf("app_icon", engine::Resources::kImageExtensions);
  if (!file) {
    engine::Log::Error("Window icon missing: the game's assets have no app_icon picture");
    return;
  }
  SDL_Surface* icon = IMG_Load(file->c_str());
  if (!icon) {
    engine::Log::Errorf("Window icon missing: {}", IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

engine::Vec2 Window::size() const {
  if (!window_) return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace app
