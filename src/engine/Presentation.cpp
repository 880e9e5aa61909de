/*
 * Turns the engine's current state into pixels and picture files. A frame collects the draw list,
 * points the context at the camera, clears, draws the world from the last opaque backdrop onwards,
 * then the UI, then the overlays. Resize hands the window size to RectLayout, whose viewport and
 * scale the drawing, clipping and picture saving here are measured by. The renderer is either
 * borrowed from a window or made offscreen on demand, and the texture and text caches are tied to
 * it, so a path that draws goes through EnsureRenderer or a null check first.
 */
#include "engine/Presentation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Camera.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Renderer.h"
#include "engine/Screenshots.h"
#include "engine/TextRenderer.h"
#include "engine/TextureCache.h"
#include "engine/Transform.h"
#include "engine/UIWalk.h"

namespace engine {
namespace {

// Set by the constructor to the newest instance. The destructor clears it and the hooks only if it
// still points at itself, so destroying an older presentation leaves the newer one's hooks in
// place.
Presentation* current = nullptr;

// Sprite textures whose sprites are gone are freed this often (frames).
constexpr std::uint64_t kTextureSweepInterval = 120;

// Whether object is the ancestor itself or lies under it.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* at = &object; at; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

}  // namespace

// The constructor is private, which make_unique cannot reach; hence the plain new here and below.
std::unique_ptr<Presentation> Presentation::Attach(SDL_Renderer* renderer, int windowWidth, int windowHeight) {
  return std::unique_ptr<Presentation>(new Presentation(renderer, false, windowWidth, windowHeight));
}

std::unique_ptr<Presentation> Presentation::CreateHeadless(int width, int height) {
  return std::unique_ptr<Presentation>(new Presentation(nullptr, true, width, height));
}

Presentation::Presentation(SDL_Renderer* renderer, bool headless, int width, int height)
    : renderer_(renderer), headless_(headless) {
  current = this;
  // Headless there is no renderer yet, so this only records the size and tells RectLayout; with a
  // window it also sets the output scale.
  Resize(width, height);
  if (renderer_) MakeCaches();
  InstallHooks();
}

Presentation::~Presentation() {
  if (current == this) {
    current = nullptr;
    Screenshots::SetHandler(nullptr);
    Screenshots::SetObjectHandler(nullptr);
    if (Engine::HasCurrent()) Engine::Current().SetDrawHook(nullptr);
  }
  ReleaseHeadlessTarget();
  // With a window the call above does nothing, and the caches are freed here while the caller's
  // renderer is still alive.
  textures_.reset();
  text_.reset();
}

Presentation* Presentation::Current() { return current; }

void Presentation::InstallHooks() {
  Screenshots::SetHandler([this](const std::filesystem::path& file) { return SaveScreenshot(file); });
  Screenshots::SetObjectHandler(
      [this](const GameObject& object, const std::filesystem::path& file) { return SaveObjectPicture(object, file); });
  // Without a current engine there is no draw hook to set, but the screenshot handlers above work
  // all the same.
  if (!Engine::HasCurrent()) return;
  Engine::Current().SetDrawHook([this] {
    if (headless_) return;
    DrawFrame();
    SDL_RenderPresent(renderer_);
  });
}

void Presentation::MakeCaches() {
  textures_ = std::make_unique<TextureCache>(renderer_);
  text_ = std::make_unique<TextRenderer>(renderer_);
}

void Presentation::ReleaseHeadlessTarget() {
  if (!headless_) return;
  // The caches were made with this renderer, and SDL frees a renderer's textures along with it, so
  // they go first. The surface goes last because the renderer draws into it.
  textures_.reset();
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
  renderer_ = nullptr;
  headlessSurface_ = nullptr;
}

SDL_Renderer* Presentation::EnsureRenderer() {
  if (renderer_ || !headless_) return renderer_;
  // No alpha channel, like a window: screenshots come out opaque.
  headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
  if (!headlessSurface_) {
    Log::Errorf("Cannot make an offscreen frame of {}x{}: {}", width_, height_, SDL_GetError());
    return nullptr;
  }
  renderer_ = SDL_CreateSoftwareRenderer(headlessSurface_);
  if (!renderer_) {
    Log::Errorf("Cannot make the offscreen renderer: {}", SDL_GetError());
    // Dropping the surface leaves both pointers null, so a later call starts again from nothing.
    SDL_FreeSurface(headlessSurface_);
    headlessSurface_ = nullptr;
    return nullptr;
  }
  MakeCaches();
  return renderer_;
}

void Presentation::Resize(int width, int height) {
  // A size of 0 becomes 1, which keeps the divisions by width_ and height_ in MatchOutputScale and
  // PixelRectOf defined.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  RectLayout::SetScreenSize(width_, height_);
  // The offscreen surface has a fixed size, so a resize replaces it together with its renderer and
  // caches. Before the first screenshot there is nothing to replace.
  if (headless_ && renderer_) {
    ReleaseHeadlessTarget();
    EnsureRenderer();
  }
  if (!headless_ && renderer_) MatchOutputScale();
}

// On high-density displays the window's renderer has more pixels than the window; the
// layout stays in window pixels and SDL scales it up.
void Presentation::MatchOutputScale() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0) return;
  // An output of 1080x1920 behind a 540x960 window gives a scale of 2 both ways.
  SDL_RenderSetScale(renderer_, static_cast<float>(outputWidth) / static_cast<float>(width_),
                     static_cast<float>(outputHeight) / static_cast<float>(height_));
}

void Presentation::DrawFrame() {
  // The caches exist whenever the renderer does, so this check also covers the two dereferences
  // below.
  if (!renderer_) return;
  DrawContext context(renderer_, *textures_, *text_);
  drawList_.Collect();
  Camera* camera = Camera::main();
  if (camera) {
    context.SetCamera(camera->transform().position().xy(), camera->pixelsPerUnit(), RectLayout::viewport().center());
  }
  // The test is given the context, so it comes after the camera is set on it. Without a camera the
  // world is not drawn and nothing can stand in for the clear.
  const std::optional<std::size_t> backdrop = camera ? OpaqueBackdrop(context) : std::nullopt;
  ClearToViewport(context, backdrop.has_value());
  if (camera) DrawWorld(context, backdrop.value_or(0));
  DrawUI(context);
  // Overlays start unclipped and at full alpha, so they can also paint over the letterbox bars.
  // They share one context, so state that one of them leaves behind carries over to the next.
  context.SetClip(std::nullopt);
  context.SetAlpha(1.0f);
  for (auto& [id, overlay] : overlays_) overlay(context);
  text_->EndFrame();
  textures_->EndFrame();
  // The counter rises before the test, so the first sweep comes with frame 120. Frames drawn for
  // screenshots count too.
  if (++framesDrawn_ % kTextureSweepInterval == 0) textures_->Sweep();
}

// The last world renderer that covers the whole view opaquely (a full-screen backdrop):
// nothing before it can show, so drawing starts there.
std::optional<std::size_t> Presentation::OpaqueBackdrop(const DrawContext& context) const {
  const std::vector<Renderer*>& world = drawList_.world();
  const Rect viewport = RectLayout::viewport();
  // The test sees the old index and the body the lowered one, so an empty list never enters the
  // loop and the unsigned index is not used after wrapping. If indexes 0 and 1 of three both cover
  // the view, the result is 1 and only index 0 is skipped.
  for (std::size_t index = world.size(); index-- > 0;) {
    if (world[index]->CoversOpaquely(context, viewport)) return index;
  }
  return std::nullopt;
}

void Presentation::ClearToViewport(DrawContext& context, bool viewCovered) {
  Camera* camera = Camera::main();
  Color background = camera ? camera->backgroundColor : Color::Black();
  Rect viewport = RectLayout::viewport();
  Vec2 screen = RectLayout::screenSize();
  // Clearing is a full-frame write; with no letterbox bars one is enough, and with a
  // backdrop covering the view none.
  bool fillsScreen = viewport == Rect{0.0f, 0.0f, screen.x, screen.y};
  if (fillsScreen && viewCovered) {
    context.SetClip(viewport);
    return;
  }
  // With bars the whole target turns black first, and the viewport is then filled with the
  // background unless a backdrop is going to paint it.
  Color clearColor = fillsScreen ? background : Color::Black();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Adding 0.5 rounds to the nearest step instead of cutting off: a channel of 0.5 becomes 127.5 +
  // 0.5 = 128.
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(Clamp01(clearColor.r) * 255.0f + 0.5f),
                         static_cast<Uint8>(Clamp01(clearColor.g) * 255.0f + 0.5f),
                         static_cast<Uint8>(Clamp01(clearColor.b) * 255.0f + 0.5f), 255);
  SDL_RenderClear(renderer_);
  if (!fillsScreen && !viewCovered) context.FillRect(viewport, {background.r, background.g, background.b, 1.0f});
  context.SetClip(viewport);
}

void Presentation::DrawWorld(DrawContext& context, std::size_t firstSeen) {
  const std::vector<Renderer*>& world = drawList_.world();
  for (std::size_t index = firstSeen; index < world.size(); ++index) world[index]->Draw(context);
}

void Presentation::DrawUI(DrawContext& context, const GameObject* only) {
  Rect viewport = RectLayout::viewport();
  // Empty stands for the plain viewport clip, which ClearToViewport or SaveObjectPicture has set
  // beforehand. Neighbouring nodes with the same clip then need no further SetClip.
  std::optional<Rect> activeClip;
  for (GameObject* root : drawList_.uiRoots()) {
    // A tree that does not hold the wanted object is skipped whole; in the one that does, the
    // check inside the walk lets through the object and its descendants.
    if (only && !IsWithin(*only, *root)) continue;
    UIWalk::Visit(*root, true, [&](const UINode& node) {
      if (only && !IsWithin(*node.object, *only)) return;
      std::vector<Graphic*> graphics = node.object->GetComponents<Graphic>();
      if (graphics.empty()) return;
      if (node.clip != activeClip) {
        activeClip = node.clip;
        // Intersecting with the viewport keeps a mask that reaches past it from letting graphics
        // onto the letterbox bars.
        context.SetClip(node.clip ? RectLayout::ScreenRectFromCanvas(*node.clip).Intersect(viewport) : viewport);
      }
      context.SetAlpha(node.alpha);
      Rect screen = RectLayout::ScreenRectFromCanvas(node.placement.canvasRect());
      for (Graphic* graphic : graphics) {
        if (graphic->enabled()) graphic->Draw(context, screen);
      }
    });
  }
  context.SetAlpha(1.0f);
}

SDL_Surface* Presentation::ReadFrame() {
  if (!renderer_) return nullptr;
  int width = 0;
  int height = 0;
  // The renderer's own size counts here, not width_ and height_, which are smaller on a
  // high-density display.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame) return nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0) {
    Log::Errorf("Cannot read the frame back: {}", SDL_GetError());
    SDL_FreeSurface(frame);
    return nullptr;
  }
  return frame;
}

bool Presentation::SaveScreenshot(const std::filesystem::path& file) {
  if (!EnsureRenderer()) return false;
  // A window's back buffer is undefined after presenting, so the frame is drawn again
  // from the same state; headless, this is the only time it is drawn.
  DrawFrame();
  SDL_Surface* frame = ReadFrame();
  if (!frame) return false;
  bool saved = IMG_SavePNG(frame, file.string().c_str()) == 0;
  if (!saved) Log::Errorf("Cannot save screenshot {}: {}", file.string(), IMG_GetError());
  SDL_FreeSurface(frame);
  return saved;
}

// Takes the object from canvas units to screen pixels, flips it to rows running down, then scales
// it to the output. In a 540x960 layout on a 1080x1920 output, a screen rectangle at (100, 200)
// sized 50x80 has its top at 960 - 280 = 680 and becomes {200, 1360, 100, 160}.
SDL_Rect Presentation::PixelRectOf(const GameObject& object) const {
  Rect screen = RectLayout::ScreenRectFromCanvas(RectLayout::CanvasRect(object)).Intersect(RectLayout::viewport());
  int outputWidth = width_;
  int outputHeight = height_;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  // The layout is in window pixels; a high-density renderer has more of them.
  float scaleX = static_cast<float>(outputWidth) / static_cast<float>(width_);
  float scaleY = static_cast<float>(outputHeight) / static_cast<float>(height_);
  // Screen rectangles run upwards from the bottom edge; the renderer's rows run down.
  float topDown = static_cast<float>(height_) - screen.yMax();
  // Each edge is rounded by itself and the size is their difference, so two objects that share an
  // edge also share the pixel border. Using left and top as the lower limits for right and bottom
  // keeps the size from going negative.
  int left = std::clamp(static_cast<int>(std::lround(screen.x * scaleX)), 0, outputWidth);
  int top = std::clamp(static_cast<int>(std::lround(topDown * scaleY)), 0, outputHeight);
  int right = std::clamp(static_cast<int>(std::lround(screen.xMax() * scaleX)), left, outputWidth);
  int bottom = std::clamp(static_cast<int>(std::lround((topDown + screen.height) * scaleY)), top, outputHeight);
  return SDL_Rect{left, top, right - left, bottom - top};
}

bool Presentation::SaveObjectPicture(const GameObject& object, const std::filesystem::path& file) {
  if (!object.activeInHierarchy() || !object.transform().isRect) {
    Log::Errorf("Cannot save {}: {} is not a shown UI object", file.string(), object.name());
    return false;
  }
  if (!EnsureRenderer()) return false;
  drawList_.Collect();
  // The object is drawn over black, so translucent parts blend with black and not with the world
  // behind them.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  DrawContext context(renderer_, *textures_, *text_);
  // DrawUI takes this clip as already set and replaces it only where a node's clip differs.
  context.SetClip(RectLayout::viewport());
  DrawUI(context, &object);
  context.SetClip(std::nullopt);
  SDL_Rect area = PixelRectOf(object);
  if (area.w <= 0 || area.h <= 0) {
    Log::Errorf("Cannot save {}: {} lies outside the screen", file.string(), object.name());
    return false;
  }
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 24, SDL_PIXELFORMAT_RGB24);
  if (!picture) return false;
  // Rows of three-byte pixels are padded to a multiple of 4 bytes, 5 pixels taking 16 bytes and
  // not 15, so the surface's pitch has to go along with its pixels.
  bool saved = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, picture->pixels, picture->pitch) == 0;
  if (!saved) Log::Errorf("Cannot read {} back: {}", object.name(), SDL_GetError());
  // Saving is tried only after a successful read, so a failure logs one message, and the surface
  // is freed either way.
  if (saved && IMG_SavePNG(picture, file.string().c_str()) != 0) {
    Log::Errorf("Cannot save {}: {}", file.string(), IMG_GetError());
    saved = false;
  }
  SDL_FreeSurface(picture);
  return saved;
}

int Presentation::AddOverlay(Overlay overlay) {
  // Ids count up and are not reused, so the map's key order is the order of adding, and an id that
  // was already removed erases nothing.
  int id = nextOverlayId_++;
  overlays_.emplace(id, std::move(overlay));
  return id;
}

void Presentation::RemoveOverlay(int overlayId) { overlays_.erase(overlayId); }

}  // namespace engine
