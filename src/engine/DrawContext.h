#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Rect.h"
#include "engine/TextureCache.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;
class TextRenderer;
class TextureCache;

// How to draw a picture into a rectangle.
struct SpriteDraw {
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // Degrees counter-clockwise about the pivot.
  float rotation = 0.0f;
  // Fraction of the target rectangle from its bottom-left corner.
  Vec2 pivot{0.5f, 0.5f};
  // The part of the picture to draw, as fractions from its bottom-left corner.
  Rect source{0.0f, 0.0f, 1.0f, 1.0f};
};

// What world renderers and UI graphics draw with: screen pixels with the origin at the
// bottom-left (as Input reports positions), the world camera's mapping, and the alpha of
// the canvas groups around the graphic being drawn.
class DrawContext {
 public:
  DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text);
  // Drawing into a render target outputHeight pixels high, at one pixel a unit.
  DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, float outputHeight);

  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  TextRenderer& text() { return text_; }

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }

  void SetCamera(Vec2 position, float pixelsPerUnit, Vec2 screenCenter);
  Vec2 WorldToScreen(Vec2 world) const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  void FillRect(const Rect& screen, Color color);
  void DrawSprite(const Sprite& sprite, const Rect& screen, const SpriteDraw& how);
  void DrawTexture(SDL_Texture* texture, bool opaque, const Rect& screen, const SpriteDraw& how);
  // Triangles in screen pixels; with a sprite, uvs are fractions of it from its
  // bottom-left corner, one per point.
  void DrawTriangles(const Sprite* sprite, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                     const std::vector<int>& indices, Color color);

  // A picture drawn by code once and kept by the texture cache under key: paint draws it
  // into a width x height texture (its pixels, origin bottom-left) the first time; it is
  // then drawn with its corners (bottom-left, bottom-right, top-right, top-left) at these
  // screen points, its colours multiplied by color.
  // Drawn as a silhouette, the picture's shape is washed with color over what is there.
  void DrawPainted(const std::string& key, int width, int height, const std::function<void(DrawContext&)>& paint,
                   const std::array<Vec2, 4>& corners, Color color,
                   TextureCache::Look look = TextureCache::Look::kPicture);
  // Output pixels per screen unit (a high-density window draws at more than one).
  Vec2 outputScale() const;
  // Whether a picture drawn into the screen rectangle reaches every output pixel of area,
  // as the renderer places it: the software renderer truncates a rectangle's corner and
  // size to whole pixels, others fill the pixels whose centres it holds.
  bool FillsEveryPixelOf(const Rect& screen, const Rect& area) const;

  // Clips drawing to a screen rectangle; nullopt draws anywhere.
  void SetClip(std::optional<Rect> screen);
  const std::optional<Rect>& clip() const { return clip_; }

 private:
  float FlipY(float screenY) const { return outputHeight_ - screenY; }
  SDL_Texture* PaintedTexture(const std::string& key, int width, int height,
                              const std::function<void(DrawContext&)>& paint, TextureCache::Mirror mirror,
                              TextureCache::Look look);
  void KeepPictureSize(SDL_FRect& target, int width, int height) const;
  // tinted: whether the copy has the tint already.
  SDL_Texture* PreparedTexture(const Sprite& sprite, const Rect& screen, const SpriteDraw& how, bool& tinted);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextRenderer& text_;
  float outputHeight_ = 0.0f;
  float alpha_ = 1.0f;
  Vec2 cameraPosition_;
  float pixelsPerUnit_ = 100.0f;
  Vec2 screenCenter_;
  std::optional<Rect> clip_;
};

}  // namespace engine
