#include "engine/TextureCache.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [id, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

SDL_Texture* TextureCache::TextureOf(const Sprite& sprite) {
  if (!sprite.loaded() || !renderer_) return nullptr;
  const SpriteAsset& asset = *sprite.asset();
  auto found = entries_.find(asset.id);
  if (found != entries_.end()) return found->second.texture;
  // Every renderer takes ARGB8888, and the software renderer only has fast blits from it.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(asset.surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
  if (converted) SDL_FreeSurface(converted);
  if (!texture) {
    Log::Errorf("Cannot make a texture for \"{}\": {}", asset.name, SDL_GetError());
  } else {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  entries_.emplace(asset.id, Entry{sprite.asset(), texture});
  return texture;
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
