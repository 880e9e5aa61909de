#include "engine/TextureCache.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Small pictures blit fast enough either way; copies of them would only churn.
constexpr int kSmallestPreparedPixels = 16 * 16;
// A few full-screen pictures at a large window size.
constexpr std::size_t kMostPreparedPixels = 16u * 1024u * 1024u;
// Figures in their poses: a few hundred of them at the size a tower shows them.
constexpr std::size_t kMostPaintedPixels = 6u * 1024u * 1024u;

// Every renderer takes ARGB8888, and the software renderer only has fast blits from it.
SDL_Surface* ToArgb(SDL_Surface* surface) { return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0); }

// The same rounding as the renderer's own colour modulation.
void ApplyTint(SDL_Surface* surface, TextureCache::Tint tint) {
  if (tint == TextureCache::Tint{}) return;
  for (int row = 0; row < surface->h; ++row) {
    auto* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
    for (int column = 0; column < surface->w; ++column, ++pixel) {
      Uint32 value = *pixel;
      Uint32 r = ((value >> 16) & 0xFF) * tint.r / 255;
      Uint32 g = ((value >> 8) & 0xFF) * tint.g / 255;
      Uint32 b = (value & 0xFF) * tint.b / 255;
      *pixel = (value & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

std::size_t TextureCache::PreparedKeyHash::operator()(const PreparedKey& key) const {
  std::uint64_t mixed = key.asset * 0x9E3779B97F4A7C15ull;
  mixed ^= (static_cast<std::uint64_t>(key.width) << 32) ^ static_cast<std::uint64_t>(key.height);
  mixed ^= (static_cast<std::uint64_t>(key.tint.r) << 56) ^ (static_cast<std::uint64_t>(key.tint.g) << 48) ^
           (static_cast<std::uint64_t>(key.tint.b) << 40);
  return std::hash<std::uint64_t>{}(mixed);
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
  for (auto& [id, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  for (auto& [key, copy] : prepared_) SDL_DestroyTexture(copy.texture);
  for (auto& [key, painted] : painted_) SDL_DestroyTexture(painted.texture);
}

SDL_Texture* TextureCache::PaintedTexture(const std::string& key) {
  auto found = painted_.find(key);
  if (found == painted_.end()) return nullptr;
  found->second.lastUsedFrame = frame_;
  return found->second.texture;
}

SDL_Texture* TextureCache::StorePaintedTexture(const std::string& key, int width, int height,
                                               const std::function<void()>& paint) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    Log::Debugf("No texture for the painted \"{}\": {}", key, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  paint();
  SDL_SetRenderTarget(renderer_, previous);
  std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  while (!painted_.empty() && paintedPixels_ + pixels > kMostPaintedPixels) DropOldestPainted();
  painted_[key] = Painted{texture, frame_, pixels};
  paintedPixels_ += pixels;
  return texture;
}

void TextureCache::DropOldestPainted() {
  auto oldest = painted_.begin();
  for (auto entry = painted_.begin(); entry != painted_.end(); ++entry) {
    if (entry->second.lastUsedFrame < oldest->second.lastUsedFrame) oldest = entry;
  }
  SDL_DestroyTexture(oldest->second.texture);
  paintedPixels_ -= oldest->second.pixels;
  painted_.erase(oldest);
}

SDL_Texture* TextureCache::TextureOf(const Sprite& sprite) {
  if (!sprite.loaded() || !renderer_) return nullptr;
  const SpriteAsset& asset = *sprite.asset();
  auto found = entries_.find(asset.id);
  if (found != entries_.end()) return found->second.texture;
  SDL_Surface* pixels = asset.Pixels();
  if (!pixels) {
    // The picture said why it has none.
    entries_.emplace(asset.id, Entry{sprite.asset(), nullptr});
    return nullptr;
  }
  bool argb = pixels->format->format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* converted = argb ? pixels : ToArgb(pixels);
  SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
  if (converted && !argb) SDL_FreeSurface(converted);
  // The texture holds the picture now; a file's pixels can be decoded again if needed.
  asset.ReleasePixels();
  if (!texture) {
    Log::Errorf("Cannot make a texture for \"{}\": {}", asset.name, SDL_GetError());
  } else {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  entries_.emplace(asset.id, Entry{sprite.asset(), texture});
  return texture;
}

bool TextureCache::WorthPreparing(const SpriteAsset& asset, int width, int height, Tint tint) const {
  if (!software_ || width <= 0 || height <= 0 || width * height < kSmallestPreparedPixels) return false;
  bool scaled = width != asset.width || height != asset.height;
  return scaled || tint != Tint{};
}

SDL_Texture* TextureCache::PreparedTextureOf(const Sprite& sprite, int width, int height, Tint tint) {
  if (!sprite.loaded() || !renderer_) return nullptr;
  const SpriteAsset& asset = *sprite.asset();
  if (!WorthPreparing(asset, width, height, tint)) return nullptr;
  PreparedKey key{asset.id, width, height, tint};
  auto found = prepared_.find(key);
  if (found != prepared_.end()) {
    found->second.lastUsedFrame = frame_;
    return found->second.texture;
  }
  // A size or tint that changes every frame (a tween) is drawn the slow way: a copy would
  // be thrown away at once.
  auto asked = requested_.find(key);
  bool askedBefore = asked != requested_.end() && asked->second + 1 == frame_;
  requested_[key] = frame_;
  std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (!askedBefore || preparedPixels_ + pixels > kMostPreparedPixels) return nullptr;
  SDL_Texture* texture = MakePrepared(asset, width, height, tint);
  if (!texture) return nullptr;
  prepared_.emplace(key, Prepared{texture, frame_, pixels});
  preparedPixels_ += pixels;
  return texture;
}

SDL_Texture* TextureCache::MakePrepared(const SpriteAsset& asset, int width, int height, Tint tint) {
  // A picture drawn at other sizes keeps its pixels for the next copy.
  SDL_Surface* pixels = asset.Pixels();
  SDL_Surface* source = pixels ? ToArgb(pixels) : nullptr;
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = nullptr;
  if (source && sized && SDL_SoftStretchLinear(source, nullptr, sized, nullptr) == 0) {
    ApplyTint(sized, tint);
    texture = SDL_CreateTextureFromSurface(renderer_, sized);
  }
  if (!texture) Log::Debugf("No prepared copy of \"{}\" at {}x{}: {}", asset.name, width, height, SDL_GetError());
  if (sized) SDL_FreeSurface(sized);
  if (source) SDL_FreeSurface(source);
  return texture;
}

void TextureCache::EndFrame() {
  for (auto copy = prepared_.begin(); copy != prepared_.end();) {
    if (copy->second.lastUsedFrame != frame_) {
      SDL_DestroyTexture(copy->second.texture);
      preparedPixels_ -= copy->second.pixels;
      copy = prepared_.erase(copy);
    } else {
      ++copy;
    }
  }
  std::erase_if(requested_, [this](const auto& request) { return request.second != frame_; });
  ++frame_;
}

void TextureCache::Sweep() {
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    if (entry->second.asset.expired()) {
      if (entry->second.texture) SDL_DestroyTexture(entry->second.texture);
      entry = entries_.erase(entry);
    } else {
      ++entry;
    }
  }
}

}  // namespace engine
