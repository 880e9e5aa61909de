/*
 * Makes and owns the pictures behind sprites, either from pixels handed over at once or from a
 * source run when Pixels is first called. Both ways end in Adopt, which also finds out whether the
 * picture is opaque. ReleasePixels may then free what a source can make again, and a later Pixels
 * call repeats the work. Sprites share a const asset, so the pixel cache sits in mutable fields.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/SpriteLibrary.h"

namespace engine {
namespace {

// Starts at 1, leaving 0 as the field's unset value; atomic, so assets built on different threads
// get different ids.
std::atomic<std::uint64_t> nextAssetId{1};

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The clamp keeps the cast within 0 to
// 255.
Uint8 ToByte(float channel) { return static_cast<Uint8>(Clamp01(channel) * 255.0f + 0.5f); }

// Pictures read from files come as ARGB8888: their alpha is read where it lies.
bool IsOpaqueArgb(const SDL_Surface* surface) {
  for (int row = 0; row < surface->h; ++row) {
    const auto* pixel =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + row * surface->pitch);
    for (int column = 0; column < surface->w; ++column) {
      if ((pixel[column] >> 24) != 0xFFu) return false;
    }
  }
  return true;
}

bool IsOpaque(SDL_Surface* surface) {
  if (!surface) return false;
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) return IsOpaqueArgb(surface);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // Unknown counts as not opaque: blending a solid picture costs only time, while skipping the
  // blend would lose transparency.
  if (!rgba) return false;
  bool opaque = true;
  for (int row = 0; row < rgba->h && opaque; ++row) {
    const Uint8* pixels = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch;
    for (int column = 0; column < rgba->w; ++column) {
      if (pixels[column * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_FreeSurface(rgba);
  return opaque;
}

const std::string& EmptyName() {
  static const std::string name;
  return name;
}

}  // namespace

SpriteAsset::SpriteAsset(std::string assetName, SDL_Surface* pixels, float unitPixels, Vec2 pivotPoint)
    : name(std::move(assetName)),
      pixelsPerUnit(unitPixels > 0.0f ? unitPixels : 100.0f),
      pivot(pivotPoint),
      id(nextAssetId++) {
  Adopt(pixels);
  // Null pixels leave the size at 0 and mark the asset as failed, so hasPixels is false.
  decodeFailed_ = pixels == nullptr;
  if (pixels) {
    width = pixels->w;
    height = pixels->h;
  }
}

SpriteAsset::SpriteAsset(std::string assetName, PixelSource source, int pixelWidth, int pixelHeight, float unitPixels,
                         Vec2 pivotPoint)
    : name(std::move(assetName)),
      width(pixelWidth),
      height(pixelHeight),
      pixelsPerUnit(unitPixels > 0.0f ? unitPixels : 100.0f),
      pivot(pivotPoint),
      id(nextAssetId++),
      source_(std::move(source)) {}

SpriteAsset::~SpriteAsset() {
  if (surface_) SDL_FreeSurface(surface_);
}

void SpriteAsset::Adopt(SDL_Surface* pixels) const {
  surface_ = pixels;
  opaque_ = IsOpaque(pixels);
}

SDL_Surface* SpriteAsset::Pixels() const {
  if (surface_ || decodeFailed_ || !source_) return surface_;
  SDL_Surface* made = source_();
  if (!made) {
    // Remembered, so a failed source is not run again; hasPixels turns false, which makes the
    // sprite's width and height 0.
    decodeFailed_ = true;
    return nullptr;
  }
  // A wrong size is only logged: the picture is still used, and width and height keep the declared
  // values.
  if (made->w != width || made->h != height) {
    Log::Errorf("Picture \"{}\" is {}x{}, not the {}x{} it was said to be", name, made->w, made->h, width, height);
  }
  Adopt(made);
  return surface_;
}

void SpriteAsset::ReleasePixels() const {
  // Pixels handed over have no source to remake them, so they stay. After a release opaque_ keeps
  // its value.
  if (!source_ || !surface_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

Sprite Sprite::Load(const std::string& name) { return SpriteLibrary::Get(name); }

// Null still gives a handle with an asset: empty() and loaded() are both false, and the name is
// kept.
Sprite Sprite::FromSurface(SDL_Surface* surface, std::string name, float pixelsPerUnit, Vec2 pivot) {
  if (!surface) Log::Errorf("Sprite {} was made without pixels", name);
  return Sprite(std::make_shared<SpriteAsset>(std::move(name), surface, pixelsPerUnit, pivot));
}

Sprite Sprite::SolidColor(Color color, int width, int height, float pixelsPerUnit) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)));
  }
  return FromSurface(surface, "solid", pixelsPerUnit);
}

namespace {

SDL_Surface* PaintPixels(int width, int height, const std::function<Color(int x, int y)>& painter) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < surface->h; ++y) {
    Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Color color = painter(x, y);
      row[x * 4 + 0] = ToByte(color.r);
      row[x * 4 + 1] = ToByte(color.g);
      row[x * 4 + 2] = ToByte(color.b);
      row[x * 4 + 3] = ToByte(color.a);
    }
  }
  return surface;
}

}  // namespace

Sprite Sprite::Paint(std::string name, int width, int height, const std::function<Color(int x, int y)>& painter,
                     float pixelsPerUnit, Vec2 pivot) {
  return FromSurface(PaintPixels(width, height, painter), std::move(name), pixelsPerUnit, pivot);
}

Sprite Sprite::PaintWhenDrawn(std::string name, int width, int height, std::function<Color(int x, int y)> painter,
                              float pixelsPerUnit, Vec2 pivot) {
  // Clamped just as PaintPixels does, so the declared size equals the painted one: 0 by 5 becomes
  // 1 by 5 in both, and Pixels logs no mismatch.
  int w = std::max(width, 1);
  int h = std::max(height, 1);
  auto source = [w, h, painter = std::move(painter)] { return PaintPixels(w, h, painter); };
  return Sprite(std::make_shared<SpriteAsset>(std::move(name), std::move(source), w, h, pixelsPerUnit, pivot));
}

int Sprite::width() const { return loaded() ? asset_->width : 0; }
int Sprite::height() const { return loaded() ? asset_->height : 0; }

// A 200 by 100 picture at 100 pixels per unit measures 2 by 1. The asset constructors turn a unit
// of 0 or less into 100, which keeps the divisor above 0.
Vec2 Sprite::worldSize() const {
  float unit = pixelsPerUnit();
  return {static_cast<float>(width()) / unit, static_cast<float>(height()) / unit};
}

const std::string& Sprite::name() const { return asset_ ? asset_->name : EmptyName(); }

}  // namespace engine
