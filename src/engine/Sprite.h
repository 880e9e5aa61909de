#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine {

// The pixels behind a sprite. A picture read from a file, or painted by code that can paint
// it again, keeps only its size until it is first drawn; its pixels are made then and may
// be dropped again once a renderer holds them as a texture (each renderer makes its own, so
// a headless renderer that appears long after loading makes them again). Pictures handed
// over as pixels keep them.
struct SpriteAsset {
  // Takes ownership of the pixels (null for a picture that failed to load).
  SpriteAsset(std::string assetName, SDL_Surface* pixels, float unitPixels, Vec2 pivotPoint);
  // Makes the pixels when they are first needed; null when it cannot (it says why).
  using PixelSource = std::function<SDL_Surface*()>;
  // A picture of the given size whose pixels come from the source when first needed.
  SpriteAsset(std::string assetName, PixelSource source, int pixelWidth, int pixelHeight, float unitPixels,
              Vec2 pivotPoint);
  SpriteAsset(const SpriteAsset&) = delete;
  SpriteAsset& operator=(const SpriteAsset&) = delete;
  ~SpriteAsset();

  // The pixels, made on first use; null when there are none.
  SDL_Surface* Pixels() const;
  // Frees pixels that the source can make again.
  void ReleasePixels() const;
  bool hasPixels() const { return width > 0 && height > 0 && !decodeFailed_; }
  bool decoded() const { return surface_ != nullptr; }
  // Every pixel fully opaque (drawn without blending); known once the pixels were decoded.
  bool opaque() const { return opaque_; }

  std::string name;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  std::uint64_t id = 0;  // unique for the life of the program

 private:
  void Adopt(SDL_Surface* pixels) const;

  PixelSource source_;  // empty for pictures handed over as pixels
  mutable SDL_Surface* surface_ = nullptr;
  mutable bool opaque_ = false;
  mutable bool decodeFailed_ = false;
};

// A shared handle to a picture: loaded by name through the SpriteLibrary, or made in code.
// An empty handle means "no sprite"; a handle whose picture is missing draws nothing.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteAsset> asset) : asset_(std::move(asset)) {}

  // The named picture from the library (cached; a missing one logs once).
  static Sprite Load(const std::string& name);
  // Takes ownership of the surface.
  static Sprite FromSurface(SDL_Surface* surface, std::string name = "procedural", float pixelsPerUnit = 100.0f,
                            Vec2 pivot = {0.5f, 0.5f});
  static Sprite SolidColor(Color color, int width = 4, int height = 4, float pixelsPerUnit = 100.0f);
  // Pixels painted by a function of the pixel (x right, y down from the top-left).
  static Sprite Paint(std::string name, int width, int height, const std::function<Color(int x, int y)>& painter,
                      float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
  // The same, painted only when first drawn (or its pixels first asked for); the painter is
  // kept, so it must hold everything it reads by value.
  static Sprite PaintWhenDrawn(std::string name, int width, int height, std::function<Color(int x, int y)> painter,
                               float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});

  bool empty() const { return asset_ == nullptr; }
  bool loaded() const { return asset_ && asset_->hasPixels(); }
  int width() const;
  int height() const;
  float pixelsPerUnit() const { return asset_ ? asset_->pixelsPerUnit : 100.0f; }
  Vec2 pivot() const { return asset_ ? asset_->pivot : Vec2{0.5f, 0.5f}; }
  // Size in world units at scale 1.
  Vec2 worldSize() const;
  const std::string& name() const;
  const std::shared_ptr<const SpriteAsset>& asset() const { return asset_; }

  bool operator==(const Sprite& other) const { return asset_ == other.asset_; }

 private:
  std::shared_ptr<const SpriteAsset> asset_;
};

}  // namespace engine
