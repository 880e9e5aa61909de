#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine {

// The pixels behind a sprite. Kept in memory so each renderer can make its own texture
// when it first draws the sprite (a headless renderer may appear long after loading).
struct SpriteAsset {
  SpriteAsset(std::string assetName, SDL_Surface* pixels, float unitPixels, Vec2 pivotPoint);
  SpriteAsset(const SpriteAsset&) = delete;
  SpriteAsset& operator=(const SpriteAsset&) = delete;
  ~SpriteAsset();

  std::string name;
  SDL_Surface* surface = nullptr;  // owned; null for a picture that failed to load
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  bool opaque = false;   // every pixel fully opaque: drawn without blending
  std::uint64_t id = 0;  // unique for the life of the program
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

  bool empty() const { return asset_ == nullptr; }
  bool loaded() const { return asset_ && asset_->surface; }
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
