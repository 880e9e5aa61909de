#include "app/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>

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
  renderer_ = CreateRenderer();
  if (!renderer_) {
    engine::Log::Errorf("Cannot create a renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  return true;
}

// A GPU renderer when the machine has one; otherwise SDL's own software renderer, which
// draws this game's frames with far less work than OpenGL emulated on the CPU (several
// threads busy on every frame). SDL_RENDER_DRIVER still picks one by name; with
// "software" no OpenGL library is loaded at all.
SDL_Renderer* Window::CreateRenderer() {
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool softwareByName = named && std::string_view(named) == "software";
  SDL_Renderer* renderer = nullptr;
  if (!softwareByName) {
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !named && DrawsOnTheCpu(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer) {
    // The software renderer shows its frames through the window's own surface, without
    // a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    engine::Log::Debugf("Renderer: {}{}", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
  }
  return renderer;
}

// An OpenGL renderer running on Mesa's CPU rasterisers (as under a virtual display).
bool Window::DrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  std::string_view name = info.name ? info.name : "";
  if (name.substr(0, 6) != "opengl") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  std::string_view device = text ? reinterpret_cast<const char*>(text) : "";
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "SWR"}) {
    if (device.find(cpu) != std::string_view::npos) {
      engine::Log::Debugf("OpenGL draws on the CPU here ({}); using the software renderer", device);
      return true;
    }
  }
  return false;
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

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

engine::Vec2 Window::size() const {
  if (!window_) return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace app
