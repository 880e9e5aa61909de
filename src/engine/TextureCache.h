#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;
struct SpriteAsset;

// One renderer's textures for sprites, made the first time a sprite is drawn there and
// dropped when the sprite's pixels are gone or the renderer goes away.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // Null for an empty or missing sprite.
  SDL_Texture* TextureOf(const Sprite& sprite);
  // Frees textures whose sprites no longer exist.
  void Sweep();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const SpriteAsset> asset;
    SDL_Texture* texture = nullptr;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
