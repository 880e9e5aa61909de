/*
 * Opens the label fonts through SDL_ttf on demand and caches them by pixel size and weight. Get
 * starts the library when it first has to open a font, and Measure goes through Get. The cache
 * owns the fonts, so pointers from Get must not be closed by callers or used after CloseAll; a
 * later Get starts the library and opens fonts afresh.
 */
#include "engine/Fonts.h"

#include <algorithm>
#include <map>
#include <utility>

#include <SDL_ttf.h>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxPixelSize = 1000;

struct FontCache {
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  bool reportedInit = false;
  bool reportedOpen[2] = {false, false};

  ~FontCache() { Close(); }
  void Close() {
    // Fonts are closed before TTF_Quit, since closing one needs the library still running.
    for (auto& [key, font] : fonts) {
      if (font) TTF_CloseFont(font);
    }
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontCache& cache() {
  static FontCache instance;
  return instance;
}

bool EnsureInit() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  if (!cache().reportedInit) Log::Errorf("Cannot start the font renderer: {}", TTF_GetError());
  cache().reportedInit = true;
  return false;
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
  // The key uses the clamped size, so 0 and -5 share the entry for size 1.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  auto& fonts = cache().fonts;
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  // Nothing is cached here, so the next call tries to start the library again.
  if (!EnsureInit()) return nullptr;
  const char* path = bold ? kBoldPath : kRegularPath;
  TTF_Font* font = TTF_OpenFont(path, pixelSize);
  if (!font && !cache().reportedOpen[bold]) {
    Log::Errorf("Cannot open font {}: {}", path, TTF_GetError());
    cache().reportedOpen[bold] = true;
  }
  // A failed open is stored as null too, which spares later calls for this size another try at the
  // file until CloseAll.
  fonts.emplace(key, font);
  return font;
}

Vec2 Fonts::Measure(const char* utf8, int pixelSize, bool bold) {
  TTF_Font* font = Get(pixelSize, bold);
  int width = 0;
  int height = 0;
  // Without a font both sizes are still 0, so the text measures as empty.
  if (font && TTF_SizeUTF8(font, utf8, &width, &height) != 0) return {};
  return {static_cast<float>(width), static_cast<float>(height)};
}

void Fonts::CloseAll() { cache().Close(); }

std::array<const char*, 2> Fonts::Files() { return {kRegularPath, kBoldPath}; }

}  // namespace engine
