#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/DrawList.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class DrawContext;
class GameObject;
class TextRenderer;
class TextureCache;

// Draws the engine's frames: the camera's background, the world renderers through the
// camera, then the UI trees on the canvas, then overlays. It installs the engine's draw
// hook and the screenshot handler.
//
// With a window, every frame is drawn and presented. Headless, nothing is drawn until a
// screenshot is asked for; the offscreen software renderer is made then, and the frame is
// drawn by the same code at the same size, so both give the same picture.
class Presentation {
 public:
  using Overlay = std::function<void(DrawContext&)>;

  // Draws into a window's renderer; the caller keeps the renderer alive until this
  // presentation is gone.
  static std::unique_ptr<Presentation> Attach(SDL_Renderer* renderer, int windowWidth, int windowHeight);
  static std::unique_ptr<Presentation> CreateHeadless(int width, int height);

  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;
  ~Presentation();

  // The most recently created presentation still alive, or null.
  static Presentation* Current();

  void DrawFrame();
  void Resize(int width, int height);
  bool SaveScreenshot(const std::filesystem::path& file);
  // Draws only the UI object and its children, then saves its rectangle as a 24-bit RGB
  // PNG. The next frame draws everything again.
  bool SaveObjectPicture(const GameObject& object, const std::filesystem::path& file);
  // The frame drawn last, read back (caller frees with SDL_FreeSurface); null on failure.
  SDL_Surface* ReadFrame();

  bool headless() const { return headless_; }
  // Headless, makes the offscreen renderer if it does not exist yet.
  SDL_Renderer* EnsureRenderer();
  SDL_Renderer* renderer() const { return renderer_; }
  // Null until there is a renderer.
  const TextureCache* textures() const { return textures_.get(); }

  // Drawn on top of everything, in the order added (debug overlay, full-screen ads).
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int overlayId);

 private:
  Presentation(SDL_Renderer* renderer, bool headless, int width, int height);
  void InstallHooks();
  void MakeCaches();
  void ReleaseHeadlessTarget();
  void MatchOutputScale();
  std::optional<std::size_t> OpaqueBackdrop(const DrawContext& context) const;
  // viewCovered: a world renderer will cover the whole view opaquely.
  void ClearToViewport(DrawContext& context, bool viewCovered);
  void DrawWorld(DrawContext& context, std::size_t firstSeen);
  void DrawUI(DrawContext& context, const GameObject* only = nullptr);
  // The object's rectangle in renderer pixels, within the frame; empty when it lies outside.
  SDL_Rect PixelRectOf(const GameObject& object) const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* headlessSurface_ = nullptr;
  bool headless_ = false;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextRenderer> text_;
  DrawList drawList_;
  std::map<int, Overlay> overlays_;
  int nextOverlayId_ = 1;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
