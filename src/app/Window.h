#pragma once

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace app {

// The game's window and its renderer; the presentation layer draws through renderer().
class Window {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // False (and an error line) when there is no display to open a window on.
  bool Open(const char* title, int width, int height);
  void Close();
  // F11: the desktop's full screen, or back to the window; the canvas stays portrait.
  void ToggleFullscreen();

  // Size in the same pixels as pointer positions.
  engine::Vec2 size() const;
  // Frames a second of the display the window is on; 0 when it does not say.
  int refreshRate() const;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void SetIcon();
  SDL_Renderer* CreateRenderer();
  static bool DrawsOnTheCpu(SDL_Renderer* renderer);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace app
