#include "engine/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

// Shapes blended onto a clear picture leave their colours multiplied by their own cover; the
// picture is blended again when it is drawn, so a shape painted at 60 % would show at 36 %
// and every soft edge would darken. Divided by the cover, each pixel holds the colour a
// shape drawn straight onto the screen would leave there.
void DivideColoursByCover(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& pixel : pixels) {
    const std::uint32_t cover = pixel >> 24;
    if (cover == 0 || cover == 255) continue;
    auto divided = [&](int shift) {
      const std::uint32_t channel = (pixel >> shift) & 0xFFu;
      return std::min<std::uint32_t>(255u, (channel * 255u + cover / 2u) / cover) << shift;
    };
    pixel = (cover << 24) | divided(16) | divided(8) | divided(0);
  }
}

void MirrorPixels(std::vector<std::uint32_t>& pixels, int width, int height, TextureCache::Mirror mirror) {
  if (pixels.empty()) return;
  auto row = [&](int y) { return pixels.begin() + static_cast<std::ptrdiff_t>(y) * width; };
  if (mirror.x) {
    for (int y = 0; y < height; ++y) std::reverse(row(y), row(y) + width);
  }
  if (mirror.y) {
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(row(y), row(y) + width, row(height - 1 - y));
  }
}

// Painted pictures are kept under their key; a mirrored one or a silhouette under the key
// with its mirroring and look added, made in scratch. The plain picture's key is used as it
// is: it is looked up for every figure in every frame.
const std::string& PaintedKey(const std::string& key, TextureCache::Mirror mirror, TextureCache::Look look,
                              std::string& scratch) {
  if (!mirror.any() && look == TextureCache::Look::kPicture) return key;
  scratch = key;
  if (mirror.any()) scratch += mirror.x ? (mirror.y ? "\x1fmirrored-xy" : "\x1fmirrored-x") : "\x1fmirrored-y";
  if (look == TextureCache::Look::kSilhouette) scratch += "\x1fsilhouette";
  return scratch;
}

void WhitenKeepingCover(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& pixel : pixels) {
    if ((pixel >> 24) != 0) pixel |= 0x00FFFFFFu;
  }
}

// The pixels of the renderer's current target; empty when they cannot be read back.
std::vector<std::uint32_t> ReadTarget(SDL_Renderer* renderer, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int pitch = width * static_cast<int>(sizeof(std::uint32_t));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch) != 0) return {};
  return pixels;
}

// A plain texture of the painted target's pixels (their colours divided by their cover); the
// target itself when its pixels could not be read back or the copy cannot be made.
SDL_Texture* StraightCopyOf(SDL_Renderer* renderer, SDL_Texture* target, std::vector<std::uint32_t> pixels, int width,
                            int height) {
  if (pixels.empty()) return target;
  const int pitch = width * static_cast<int>(sizeof(std::uint32_t));
  SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!copy || SDL_UpdateTexture(copy, nullptr, pixels.data(), pitch) != 0) {
    if (copy) SDL_DestroyTexture(copy);
    return target;
  }
  SDL_DestroyTexture(target);
  return copy;
}

}  // namespace

std::size_t TextureCache::PreparedKeyHash::operator()(const PreparedKey& key) const {
  std::uint64_t mixed = key.asset * 0x9E3779B97F4A7C15ull;
  mixed ^= (static_cast<std::uint64_t>(key.width) << 32) ^ static_cast<std::uint64_t>(key.height);
  mixed ^= (static_cast<std::uint64_t>(key.tint.r) << 56) ^ (static_cast<std::uint64_t>(key.tint.g) << 48) ^
           (static_cast<std::uint64_t>(key.tint.b) << 40) ^ (static_cast<std::uint64_t>(key.mirror.x) << 24) ^
           (static_cast<std::uint64_t>(key.mirror.y) << 25);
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

SDL_Texture* TextureCache::PaintedTexture(const std::string& key, Mirror mirror, Look look) {
  std::string scratch;
  auto found = painted_.find(PaintedKey(key, mirror, look, scratch));
  if (found == painted_.end()) return nullptr;
  found->second.lastUsedFrame = frame_;
  return found->second.texture;
}

SDL_Texture* TextureCache::StorePaintedTexture(const std::string& key, int width, int height,
                                               const std::function<void()>& paint, Mirror mirror, Look look) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    Log::Debugf("No texture for the painted \"{}\": {}", key, SDL_GetError());
    return nullptr;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  paint();
  std::vector<std::uint32_t> painted = ReadTarget(renderer_, width, height);
  DivideColoursByCover(painted);
  MirrorPixels(painted, width, height, mirror);
  if (look == Look::kSilhouette) WhitenKeepingCover(painted);
  SDL_SetRenderTarget(renderer_, previous);
  texture = StraightCopyOf(renderer_, texture, std::move(painted), width, height);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  while (!painted_.empty() && paintedPixels_ + pixels > kMostPaintedPixels) DropOldestPainted();
  std::string scratch;
  painted_[PaintedKey(key, mirror, look, scratch)] = Painted{texture, frame_, pixels};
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

bool TextureCache::WorthPreparing(const SpriteAsset& asset, const PreparedKey& key) const {
  if (!software_ || key.width <= 0 || key.height <= 0 || key.width * key.height < kSmallestPreparedPixels) return false;
  bool scaled = key.width != asset.width || key.height != asset.height;
  return scaled || key.tint != Tint{} || key.mirror.any();
}

SDL_Texture* TextureCache::UsePrepared(const PreparedKey& key) {
  auto found = prepared_.find(key);
  if (found == prepared_.end()) return nullptr;
  found->second.lastUsedFrame = frame_;
  return found->second.texture;
}

std::uint64_t TextureCache::FramesAsked(const PreparedKey& key) {
  auto [entry, first] = requested_.try_emplace(key);
  Request& asked = entry->second;
  if (first || asked.lastFrame + 1 < frame_) asked.firstFrame = frame_;
  asked.lastFrame = frame_;
  return frame_ - asked.firstFrame + 1;
}

TextureCache::PreparedCopy TextureCache::PreparedTextureOf(const Sprite& sprite, int width, int height, Tint tint,
                                                           Mirror mirror) {
  if (!sprite.loaded() || !renderer_) return {};
  const SpriteAsset& asset = *sprite.asset();
  PreparedKey key{asset.id, width, height, tint, mirror};
  if (!WorthPreparing(asset, key)) return {};
  if (SDL_Texture* copy = UsePrepared(key)) return {copy, true};
  bool tinted = tint != Tint{};
  SDL_Texture* untinted = tinted ? UsePrepared(PreparedKey{asset.id, width, height, Tint{}, mirror}) : nullptr;
  // A size that changes every frame (a tween) is drawn the slow way: a copy would be thrown
  // away at once. A tint has to hold longer, as a slow colour tween repeats its steps.
  std::uint64_t framesNeeded = tinted ? kSteadyTintFrames : 2;
  std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  bool steady = FramesAsked(key) >= framesNeeded;
  if (!steady || preparedPixels_ + pixels > kMostPreparedPixels) return {untinted, false};
  SDL_Texture* texture = MakePrepared(sprite, untinted, key);
  if (!texture) return {untinted, false};
  prepared_.emplace(key, Prepared{texture, frame_, pixels});
  preparedPixels_ += pixels;
  return {texture, true};
}

// The copy is drawn by the renderer itself (stretched, mirrored, then modulated, as it would
// draw the picture on screen) from the picture's texture, or from its untinted copy at that
// size, which is stretched and mirrored already. So a picture whose pixels were freed is not
// decoded again: a full tower theme takes tens of milliseconds to decode.
SDL_Texture* TextureCache::MakePrepared(const Sprite& sprite, SDL_Texture* untintedCopy, const PreparedKey& key) {
  SDL_Texture* source = untintedCopy ? untintedCopy : TextureOf(sprite);
  if (!source) return nullptr;
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (!copy) {
    Log::Debugf("No prepared copy of \"{}\" at {}x{}: {}", sprite.asset()->name, key.width, key.height, SDL_GetError());
    return nullptr;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, copy);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, key.tint.r, key.tint.g, key.tint.b);
  SDL_SetTextureAlphaMod(source, 255);
  const Mirror mirror = untintedCopy ? Mirror{} : key.mirror;
  const int flip = (mirror.x ? SDL_FLIP_HORIZONTAL : 0) | (mirror.y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyEx(renderer_, source, nullptr, nullptr, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetRenderTarget(renderer_, previous);
  return copy;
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
  std::erase_if(requested_, [this](const auto& request) { return request.second.lastFrame != frame_; });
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
