#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;
struct SpriteAsset;

struct PictureMirror {
  bool x = false;
  bool y = false;
  bool any() const { return x || y; }
  bool operator==(const PictureMirror&) const = default;
};

// One renderer's textures for sprites, made the first time a sprite is drawn there and
// dropped when the sprite's pixels are gone or the renderer goes away.
//
// The software renderer blits a big picture several times slower when it has to scale or
// tint it on the way (it stretches into a fresh surface every time). A sprite drawn at the
// same pixel size and tint two frames running therefore gets a copy made at that size with
// the tint applied, drawn as a plain copy while it keeps being drawn that way. A tint that
// is still moving (a colour tween) is put on the untinted copy at that size while drawing,
// when there is one, so a tween neither blits the slow way nor makes copies it drops.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  struct Tint {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Tint&) const = default;
  };
  // The software renderer mirrors a picture through a fresh copy every time it draws it,
  // which costs twice the drawing; mirrored pictures are kept mirrored there instead.
  using Mirror = PictureMirror;

  bool software() const { return software_; }

  // Null for an empty or missing sprite.
  SDL_Texture* TextureOf(const Sprite& sprite);
  // Frames a tint must stay the same before a copy with that tint is made.
  static constexpr std::uint64_t kSteadyTintFrames = 12;

  struct PreparedCopy {
    SDL_Texture* texture = nullptr;
    bool tinted = false;  // false: the tint is still to be put on while drawing
  };
  // The sprite's picture at this many output pixels, mirrored and with the tint applied when
  // that is worth keeping; no texture when the plain texture should be drawn instead.
  PreparedCopy PreparedTextureOf(const Sprite& sprite, int width, int height, Tint tint, Mirror mirror = {});
  // A picture drawn by code into a texture of its own (a figure in one pose), kept under
  // its key, mirroring and look; null when there is none yet. A silhouette is the picture's
  // shape in white, its cover kept: a colour washed over the figure is drawn from it.
  enum class Look { kPicture, kSilhouette };
  SDL_Texture* PaintedTexture(const std::string& key, Mirror mirror = {}, Look look = Look::kPicture);
  // Makes that texture: a transparent one of the size, made the render target while paint
  // runs, its pixels then mirrored and given the look asked for. The least recently drawn
  // go when they pass a budget of pixels.
  SDL_Texture* StorePaintedTexture(const std::string& key, int width, int height, const std::function<void()>& paint,
                                   Mirror mirror = {}, Look look = Look::kPicture);
  std::size_t paintedCount() const { return painted_.size(); }

  // Call once a frame is drawn: copies that frame did not use are freed.
  void EndFrame();
  // Frees textures whose sprites no longer exist.
  void Sweep();
  std::size_t size() const { return entries_.size(); }
  std::size_t preparedCount() const { return prepared_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const SpriteAsset> asset;
    SDL_Texture* texture = nullptr;
  };
  struct PreparedKey {
    std::uint64_t asset = 0;
    int width = 0;
    int height = 0;
    Tint tint;
    Mirror mirror;
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedKeyHash {
    std::size_t operator()(const PreparedKey& key) const;
  };
  struct Prepared {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsedFrame = 0;
    std::size_t pixels = 0;
  };

  struct Painted {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsedFrame = 0;
    std::size_t pixels = 0;
  };
  void DropOldestPainted();

  bool WorthPreparing(const SpriteAsset& asset, const PreparedKey& key) const;
  SDL_Texture* MakePrepared(const Sprite& sprite, SDL_Texture* untintedCopy, const PreparedKey& key);
  SDL_Texture* UsePrepared(const PreparedKey& key);
  // How many frames running, this one included, the key has been asked for.
  std::uint64_t FramesAsked(const PreparedKey& key);

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<PreparedKey, Prepared, PreparedKeyHash> prepared_;
  struct Request {
    std::uint64_t firstFrame = 0;
    std::uint64_t lastFrame = 0;
  };
  // Sizes and tints asked for in this frame and the one before, and since when.
  std::unordered_map<PreparedKey, Request, PreparedKeyHash> requested_;
  std::size_t preparedPixels_ = 0;
  std::unordered_map<std::string, Painted> painted_;
  std::size_t paintedPixels_ = 0;
  std::uint64_t frame_ = 1;
};

}  // namespace engine
