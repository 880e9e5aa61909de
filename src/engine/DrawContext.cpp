/*
 * Turns rectangles, sprites, triangles and painted pictures given in bottom-left screen units into
 * SDL calls, whose y axis runs downwards. Draws multiply the colour's alpha by the context's
 * alpha, give up early when nothing would show, flip y through the output height and set the blend
 * and colour state just before drawing. Sprites first try a copy prepared by the texture cache and
 * fall back to the full texture; painted pictures are made through a second context on the same
 * renderer. Because of that sharing, the current clip is remembered here so that it can be put
 * back after painting.
 */
#include "engine/DrawContext.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/RectLayout.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Adding a half before the cast rounds to nearest: 0.5 becomes 128 (127.5 + 0.5), and 1 stays 255
// because 255.5 is cut. Clamping first keeps an out-of-range channel from overflowing the byte.
Uint8 ToByte(float channel) { return static_cast<Uint8>(Clamp01(channel) * 255.0f + 0.5f); }

// SDL's software renderer fills small opaque rectangles several times faster through its
// blending path (same pixels at full alpha); large ones are faster without blending.
constexpr float kSmallFillPixels = 64.0f * 64.0f;

SDL_BlendMode BlendFor(bool opaque, float alpha) {
  return opaque && alpha >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

// The screen height is read once, and each y flip in this context uses it, so a context made
// before the screen size changes keeps the old height.
DrawContext::DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text)
    : renderer_(renderer), textures_(textures), text_(text), outputHeight_(RectLayout::screenSize().y) {}

// PaintedTexture uses this one, where y has to flip about the texture's height instead of the
// screen's.
DrawContext::DrawContext(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, float outputHeight)
    : renderer_(renderer), textures_(textures), text_(text), outputHeight_(outputHeight) {}

Vec2 DrawContext::outputScale() const {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  return {scaleX, scaleY};
}

namespace {

// Whether [start, start + length) in output pixels reaches every pixel from first up to,
// not including, last under both ways of placing it.
bool Reaches(float start, float length, int first, int last) {
  // Corner and size are cut separately: start 10.6 with length 5.6 covers pixels 10 to 14,
  // although the exact end is 16.2.
  const int truncatedStart = static_cast<int>(start);
  const int truncatedEnd = truncatedStart + static_cast<int>(length);
  const bool truncatedReaches = truncatedStart <= first && truncatedEnd >= last;
  // The first pixel's centre may lie on the start, but the last one's must lie strictly before the
  // end. For first 10 and last 15, the start may be at most 10.5 and the end must pass 14.5.
  const bool centresInside =
      start <= static_cast<float>(first) + 0.5f && start + length > static_cast<float>(last) - 0.5f;
  return truncatedReaches && centresInside;
}

}  // namespace

// The area is rounded outwards, so a pixel it only partly touches must be reached too. At scale 2,
// an area from x 1.2 to 3.2 spans 2.4 to 6.4 and needs columns 2 up to, not including, 7.
bool DrawContext::FillsEveryPixelOf(const Rect& screen, const Rect& area) const {
  const Vec2 scale = outputScale();
  const float areaTop = FlipY(area.yMax()) * scale.y;
  const int firstColumn = static_cast<int>(std::floor(area.x * scale.x));
  const int lastColumn = static_cast<int>(std::ceil(area.xMax() * scale.x));
  const int firstRow = static_cast<int>(std::floor(areaTop));
  const int lastRow = static_cast<int>(std::ceil(areaTop + area.height * scale.y));
  return Reaches(screen.x * scale.x, screen.width * scale.x, firstColumn, lastColumn) &&
         Reaches(FlipY(screen.yMax()) * scale.y, screen.height * scale.y, firstRow, lastRow);
}

void DrawContext::DrawPainted(const std::string& key, int width, int height,
                              const std::function<void(DrawContext&)>& paint, const std::array<Vec2, 4>& corners,
                              Color color, TextureCache::Look look) {
  float alpha = Clamp01(color.a * alpha_);
  // Leaving before the texture is asked for saves painting a picture that would not show.
  if (alpha <= 0.0f) return;
  // The comparison is exact, so a slight turn, or a quarter turn that stands the bottom edge on
  // end, goes to the triangles below.
  bool upright = corners[0].y == corners[1].y && corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
                 corners[3].x == corners[0].x;
  // Corners in reverse order mean mirroring: with the bottom-left at x 50 and the bottom-right at
  // x 20, mirror.x is set and the target starts at 20, 30 wide.
  TextureCache::Mirror mirror{corners[1].x < corners[0].x, corners[3].y < corners[0].y};
  // Mirrored upright, the software renderer draws a copy kept mirrored; others mirror as they draw.
  TextureCache::Mirror kept = upright && textures_.software() ? mirror : TextureCache::Mirror{};
  SDL_Texture* texture = PaintedTexture(key, width, height, paint, kept, look);
  if (!texture) return;
  if (upright) {
    // A plain copy, mirrored if the corners say so: the renderer's fastest path.
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(alpha));
    float left = std::min(corners[0].x, corners[1].x);
    SDL_FRect target{left, FlipY(std::max(corners[0].y, corners[3].y)), std::abs(corners[1].x - corners[0].x),
                     std::abs(corners[3].y - corners[0].y)};
    KeepPictureSize(target, width, height);
    // Only mirroring the kept copy lacks is applied; flipping a copy that is mirrored already
    // would turn it back.
    int flip = (mirror.x && !kept.x ? SDL_FLIP_HORIZONTAL : 0) | (mirror.y && !kept.y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  SDL_Color vertexColor{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(alpha)};
  // Texture v runs downwards while the corners start at the bottom, so the bottom corners take v 1
  // and the top ones v 0.
  constexpr SDL_FPoint kUvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  SDL_Vertex vertices[4];
  for (int corner = 0; corner < 4; ++corner) {
    vertices[corner] = {{corners[corner].x, FlipY(corners[corner].y)}, vertexColor, kUvs[corner]};
  }
  // Two triangles that share the diagonal from bottom-left to top-right.
  constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  // The tint travels in the vertex colours here, so the modulation an upright draw may have left
  // on the texture is set back to neutral.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

// A painted picture is made at whole output pixels a unit of what it shows, so the size it is
// shown at is within a pixel of its own unless it is being stretched (a squash, a pop). Shown
// at its own size, standing on the same bottom edge, it is copied rather than stretched: the
// software renderer stretches several times slower, and drops or doubles rows as it does.
void DrawContext::KeepPictureSize(SDL_FRect& target, int width, int height) const {
  // One output pixel is 1 / scale units. At scale 2 a picture 100 pixels wide is 50 units, so a
  // target 50.4 wide is snapped to 50, while one of 50.5 is left stretched. Both directions must
  // be within the limit, or neither is changed.
  const Vec2 scale = outputScale();
  const float ownWidth = static_cast<float>(width) / scale.x;
  const float ownHeight = static_cast<float>(height) / scale.y;
  if (std::abs(target.w - ownWidth) >= 1.0f / scale.x || std::abs(target.h - ownHeight) >= 1.0f / scale.y) return;
  // The target's y is its top edge, so the bottom is y + h and the top is worked out again from
  // it: y 10 and h 20.3 with an own height of 20 give a new top of 10.3.
  const float bottom = target.y + target.h;
  target.w = ownWidth;
  target.h = ownHeight;
  target.y = bottom - ownHeight;
}

SDL_Texture* DrawContext::PaintedTexture(const std::string& key, int width, int height,
                                         const std::function<void(DrawContext&)>& paint, TextureCache::Mirror mirror,
                                         TextureCache::Look look) {
  // The lookup is given neither the size nor paint, so whatever makes one picture differ from
  // another has to be part of the key, the mirroring or the look.
  if (SDL_Texture* kept = textures_.PaintedTexture(key, mirror, look)) return kept;
  SDL_Texture* texture = textures_.StorePaintedTexture(
      key, width, height,
      [&] {
        // The new context starts at alpha 1 whatever this one's alpha is, so a fade under way at
        // the first draw does not end up in the kept picture.
        DrawContext offscreen(renderer_, textures_, text_, static_cast<float>(height));
        paint(offscreen);
      },
      mirror, look);
  // A SetClip inside paint acts on the same renderer, so this context's own clip is applied again
  // before the caller draws.
  SetClip(clip_);
  return texture;
}

void DrawContext::SetCamera(Vec2 position, float pixelsPerUnit, Vec2 screenCenter) {
  cameraPosition_ = position;
  pixelsPerUnit_ = pixelsPerUnit;
  screenCenter_ = screenCenter;
}

// With the camera at (2, 0), 100 pixels a unit and the centre at (400, 300), world point (3, 1)
// lands on (500, 400).
Vec2 DrawContext::WorldToScreen(Vec2 world) const { return screenCenter_ + (world - cameraPosition_) * pixelsPerUnit_; }

void DrawContext::FillRect(const Rect& screen, Color color) {
  float alpha = Clamp01(color.a * alpha_);
  if (alpha <= 0.0f || screen.width <= 0.0f || screen.height <= 0.0f) return;
  // The area counts screen units: 50 by 50 is 2500, below 4096, and blends even at full alpha,
  // while an opaque 100 by 100 goes without blending.
  bool small = screen.width * screen.height < kSmallFillPixels;
  SDL_SetRenderDrawBlendMode(renderer_, small ? SDL_BLENDMODE_BLEND : BlendFor(true, alpha));
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(alpha));
  // SDL places a rectangle by its top edge: with an output height of 600, one from y 100 to 150
  // starts at 450.
  SDL_FRect target{screen.x, FlipY(screen.yMax()), screen.width, screen.height};
  SDL_RenderFillRectF(renderer_, &target);
}

void DrawContext::DrawSprite(const Sprite& sprite, const Rect& screen, const SpriteDraw& how) {
  bool tinted = false;
  if (SDL_Texture* prepared = PreparedTexture(sprite, screen, how, tinted)) {
    SpriteDraw plain = how;
    plain.flipX = plain.flipY = false;  // the copy is mirrored already
    // The tint is in the copy already and must not be multiplied in twice. Alpha is kept, since
    // the tint handed to the cache carries none.
    if (tinted) plain.color = {1.0f, 1.0f, 1.0f, how.color.a};
    DrawTexture(prepared, sprite.asset()->opaque(), screen, plain);
    return;
  }
  // Reached for rotated or partial pictures, and when the cache offers no prepared copy.
  SDL_Texture* texture = textures_.TextureOf(sprite);
  if (texture) DrawTexture(texture, sprite.asset()->opaque(), screen, how);
}

// A whole, upright picture can be drawn from a copy already at its output size, mirroring and
// tint. The size is the one the renderer will blit to: the rectangle scaled to output
// pixels, truncated as the renderer truncates it.
SDL_Texture* DrawContext::PreparedTexture(const Sprite& sprite, const Rect& screen, const SpriteDraw& how,
                                          bool& tinted) {
  bool plainDraw = how.rotation == 0.0f && how.source == Rect{0.0f, 0.0f, 1.0f, 1.0f};
  if (!plainDraw) return nullptr;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  // A width of 33.4 at scale 2 asks for 66 pixels, 66.8 being cut rather than rounded.
  int width = static_cast<int>(screen.width * scaleX);
  int height = static_cast<int>(screen.height * scaleY);
  TextureCache::Tint tint{ToByte(how.color.r), ToByte(how.color.g), ToByte(how.color.b)};
  TextureCache::PreparedCopy copy =
      textures_.PreparedTextureOf(sprite, width, height, tint, TextureCache::Mirror{how.flipX, how.flipY});
  // A null texture sends DrawSprite to the full picture, and tinted is then not looked at.
  tinted = copy.tinted;
  return copy.texture;
}

void DrawContext::DrawTexture(SDL_Texture* texture, bool opaque, const Rect& screen, const SpriteDraw& how) {
  float alpha = Clamp01(how.color.a * alpha_);
  if (!texture || alpha <= 0.0f || screen.width == 0.0f || screen.height == 0.0f) return;
  int textureWidth = 0;
  int textureHeight = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
  SDL_SetTextureBlendMode(texture, BlendFor(opaque, alpha));
  SDL_SetTextureColorMod(texture, ToByte(how.color.r), ToByte(how.color.g), ToByte(how.color.b));
  SDL_SetTextureAlphaMod(texture, ToByte(alpha));

  const Rect& part = how.source;
  // Fractions from the bottom-left become pixels from the top-left, so the first row comes from
  // yMax. In a 64 by 64 texture, a source at (0, 0.5) sized 0.5 by 0.5 gives x 0, y 0, 32 by 32:
  // the upper left quarter.
  SDL_Rect source{static_cast<int>(std::lround(part.x * static_cast<float>(textureWidth))),
                  static_cast<int>(std::lround((1.0f - part.yMax()) * static_cast<float>(textureHeight))),
                  static_cast<int>(std::lround(part.width * static_cast<float>(textureWidth))),
                  static_cast<int>(std::lround(part.height * static_cast<float>(textureHeight)))};
  // A part thinner than half a texture pixel rounds to zero and draws nothing.
  if (source.w <= 0 || source.h <= 0) return;
  SDL_FRect target{screen.x, FlipY(screen.yMax()), screen.width, screen.height};
  bool whole = part == Rect{0.0f, 0.0f, 1.0f, 1.0f};
  if (!how.flipX && !how.flipY && how.rotation == 0.0f) {
    SDL_RenderCopyF(renderer_, texture, whole ? nullptr : &source, &target);
    return;
  }
  int flip = (how.flipX ? SDL_FLIP_HORIZONTAL : 0) | (how.flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL measures the centre from the target's top-left corner, so pivot (0.5, 0) on a 40 by 60
  // target becomes (20, 60). SDL also turns clockwise, hence the negated rotation below.
  SDL_FPoint center{how.pivot.x * screen.width, (1.0f - how.pivot.y) * screen.height};
  SDL_RenderCopyExF(renderer_, texture, whole ? nullptr : &source, &target, -how.rotation, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::DrawTriangles(const Sprite* sprite, const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                                const std::vector<int>& indices, Color color) {
  float alpha = Clamp01(color.a * alpha_);
  if (alpha <= 0.0f || indices.empty()) return;
  SDL_Texture* texture = sprite ? textures_.TextureOf(*sprite) : nullptr;
  // Plain coloured triangles are drawn only when no sprite was given; a sprite whose texture is
  // unavailable draws nothing.
  if (sprite && !texture) return;
  SDL_Color vertexColor{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(alpha)};
  std::vector<SDL_Vertex> vertices(points.size());
  for (std::size_t index = 0; index < points.size(); ++index) {
    Vec2 uv = index < uvs.size() ? uvs[index] : Vec2{};
    vertices[index] = {{points[index].x, FlipY(points[index].y)}, vertexColor, {uv.x, 1.0f - uv.y}};
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  } else {
    // Without a texture, SDL blends geometry by the renderer's draw mode, so that is the one to
    // set.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void DrawContext::SetClip(std::optional<Rect> screen) {
  clip_ = screen;
  if (!screen) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Edges round outwards so that partly covered pixels stay drawable: x from 10.3 to 20.2 keeps
  // columns 10 to 20.
  int left = static_cast<int>(std::floor(screen->x));
  int top = static_cast<int>(std::floor(FlipY(screen->yMax())));
  int right = static_cast<int>(std::ceil(screen->xMax()));
  int bottom = static_cast<int>(std::ceil(FlipY(screen->y)));
  SDL_Rect area{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
  // An empty area becomes one pixel outside the output, so nothing drawn under it shows.
  if (area.w == 0 || area.h == 0) area = {-1, -1, 1, 1};
  SDL_RenderSetClipRect(renderer_, &area);
}

}  // namespace engine
