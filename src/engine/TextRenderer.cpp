/*
 * Turns label requests into textures and keeps them for reuse. The text is parsed into lines of
 * runs, each run is rendered to its own surface, and the surfaces are composed into one
 * transparent block that becomes the texture. Render stamps an entry with the current frame, and
 * EndFrame advances that frame and now and then frees entries whose stamp is too old. Freeing
 * raises the generation, which tells holders of entry pointers to ask again.
 */
#include "engine/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/fmt/fmt.h>

#include "engine/Fonts.h"
#include "engine/RichText.h"

namespace engine {
namespace {

// Labels unused this many frames are freed; the sweep runs every kSweepInterval frames.
constexpr std::uint64_t kUnusedFrames = 300;
constexpr std::uint64_t kSweepInterval = 60;

// Starts at 1 so that the 0 in a label that has not rendered yet matches no renderer.
std::uint64_t nextSerial = 1;

Uint8 ToByte(float channel) { return static_cast<Uint8>(Clamp01(channel) * 255.0f + 0.5f); }

// Colours enter the key as bytes, so shades that round alike share a texture even where a label's
// own exact comparison misses. Alpha is left out, as RenderBlock renders with a base alpha of 1.
std::string KeyOf(const TextRequest& request) {
  return fmt::format("{}\x1f{}\x1f{}\x1f{},{},{}\x1f{}\x1f{}\x1f{}\x1f{}", request.text, request.size, request.bold,
                     ToByte(request.color.r), ToByte(request.color.g), ToByte(request.color.b),
                     static_cast<int>(request.alignment), request.richText, request.lineSpacing, request.pixelScale);
}

struct PlacedRun {
  SDL_Surface* surface = nullptr;
  int x = 0;
  int y = 0;
};

struct LaidOutLine {
  std::vector<PlacedRun> runs;
  int width = 0;
  int ascent = 0;
  int height = 0;
};

int PixelSize(float size, float pixelScale) { return std::max(1, static_cast<int>(std::lround(size * pixelScale))); }

LaidOutLine LayOutLine(const TextLine& line, const TextRequest& request) {
  LaidOutLine laidOut;
  int lineSkip = 0;
  for (const TextRun& run : line.runs) {
    TTF_Font* font = Fonts::Get(PixelSize(run.style.size, request.pixelScale), run.style.bold);
    if (!font) continue;
    laidOut.ascent = std::max(laidOut.ascent, TTF_FontAscent(font));
    lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
    SDL_Color color{ToByte(run.style.color.r), ToByte(run.style.color.g), ToByte(run.style.color.b),
                    ToByte(run.style.color.a)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), color);
    if (!surface) continue;
    // Holds the run's own ascent in y until the whole line is known. With ascents of 30 and 20 the
    // final offsets are 0 and 10, which puts both on one baseline.
    laidOut.runs.push_back({surface, laidOut.width, TTF_FontAscent(font)});
    laidOut.width += surface->w;
  }
  // A blank line has no run to take a height from, so the font of its own size supplies one.
  if (line.runs.empty()) {
    if (TTF_Font* font = Fonts::Get(PixelSize(line.size, request.pixelScale), request.bold)) {
      lineSkip = TTF_FontLineSkip(font);
    }
  }
  // Runs of different sizes share the line's baseline.
  for (PlacedRun& run : laidOut.runs) run.y = laidOut.ascent - run.y;
  laidOut.height = static_cast<int>(std::lround(static_cast<float>(lineSkip) * request.lineSpacing));
  return laidOut;
}

int LineOffset(TextAlignment alignment, int blockWidth, int lineWidth) {
  switch (alignment) {
    case TextAlignment::Left:
      return 0;
    case TextAlignment::Center:
      // An odd remainder leaves the extra pixel on the right: 51 spare pixels give an offset of
      // 25.
      return (blockWidth - lineWidth) / 2;
    case TextAlignment::Right:
      return blockWidth - lineWidth;
  }
  return 0;
}

SDL_Surface* Compose(std::vector<LaidOutLine>& lines, TextAlignment alignment) {
  int width = 0;
  int height = 0;
  for (const LaidOutLine& line : lines) {
    width = std::max(width, line.width);
    height += line.height;
  }
  // Text made of blank lines alone has height but no width, and so gives no block.
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
  int top = 0;
  for (const LaidOutLine& line : lines) {
    int left = LineOffset(alignment, width, line.width);
    for (const PlacedRun& run : line.runs) {
      // Copies colour and alpha unchanged. Blending onto the clear block would darken soft glyph
      // edges, which are blended again when the texture is drawn.
      SDL_SetSurfaceBlendMode(run.surface, SDL_BLENDMODE_NONE);
      SDL_Rect target{left + run.x, top + run.y, run.surface->w, run.surface->h};
      SDL_BlitSurface(run.surface, nullptr, block, &target);
    }
    top += line.height;
  }
  return block;
}

void FreeRuns(std::vector<LaidOutLine>& lines) {
  for (LaidOutLine& line : lines) {
    for (PlacedRun& run : line.runs) SDL_FreeSurface(run.surface);
  }
}

// Returns an entry even when there is nothing to show, with a null texture. Render stores that
// too, so such a label is not laid out again on each request.
std::unique_ptr<RenderedText> RenderBlock(SDL_Renderer* renderer, const TextRequest& request) {
  auto rendered = std::make_unique<RenderedText>();
  TextStyle base{request.size, request.bold, {request.color.r, request.color.g, request.color.b, 1.0f}};
  std::vector<LaidOutLine> lines;
  for (const TextLine& line : RichText::Parse(request.text, base, request.richText)) {
    lines.push_back(LayOutLine(line, request));
  }
  SDL_Surface* block = Compose(lines, request.alignment);
  FreeRuns(lines);
  if (!block) return rendered;
  rendered->texture = SDL_CreateTextureFromSurface(renderer, block);
  rendered->width = block->w;
  rendered->height = block->h;
  SDL_FreeSurface(block);
  if (rendered->texture) SDL_SetTextureBlendMode(rendered->texture, SDL_BLENDMODE_BLEND);
  return rendered;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer), serial_(nextSerial++) {}

// RenderedText does not free its texture, so this has to happen here, while the SDL renderer still
// exists.
TextRenderer::~TextRenderer() {
  for (auto& [key, entry] : entries_) {
    if (entry->texture) SDL_DestroyTexture(entry->texture);
  }
}

RenderedText* TextRenderer::Render(const TextRequest& request) {
  if (request.text.empty() || !renderer_) return nullptr;
  std::string key = KeyOf(request);
  auto found = entries_.find(key);
  if (found == entries_.end()) found = entries_.emplace(std::move(key), RenderBlock(renderer_, request)).first;
  found->second->lastUsedFrame = frame_;
  // The map holds entries by unique_ptr, so this pointer survives a rehash and ends only with the
  // entry.
  return found->second.get();
}

void TextRenderer::EndFrame() {
  ++frame_;
  if (frame_ % kSweepInterval != 0) return;
  bool removed = false;
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    // With a sweep every 60 frames, an entry goes 301 to 360 frames after its last use: one
    // stamped at 60 stays at 360 and is freed at 420.
    if (frame_ - entry->second->lastUsedFrame > kUnusedFrames) {
      if (entry->second->texture) SDL_DestroyTexture(entry->second->texture);
      entry = entries_.erase(entry);
      removed = true;
    } else {
      ++entry;
    }
  }
  // One step per sweep is enough, however many entries went. Labels whose entry survived also miss
  // once and find it again by key.
  if (removed) ++generation_;
}

}  // namespace engine
