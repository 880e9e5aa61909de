/*
 * Measures a label and draws it as one texture inside its rectangle. Drawing asks the context's
 * TextRenderer for that texture only when the request, the renderer or its generation has changed,
 * and otherwise reuses the pointer kept from an earlier draw. The texture is then scaled with its
 * panel and aligned in the room left over.
 */
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/DrawContext.h"
#include "engine/Fonts.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/RichText.h"

namespace engine {
namespace {

float HorizontalOffset(TextAlignment alignment, float room) {
  switch (alignment) {
    case TextAlignment::Left:
      return 0.0f;
    case TextAlignment::Center:
      return room * 0.5f;
    case TextAlignment::Right:
      return room;
  }
  return 0.0f;
}

// A rectangle's y is its lower edge here, so Top takes all the room. Room is negative when the
// text is taller than the rectangle: at -20, Middle gives -10 and the text sticks out equally
// above and below.
float VerticalOffset(TextVerticalAlignment alignment, float room) {
  switch (alignment) {
    case TextVerticalAlignment::Bottom:
      return 0.0f;
    case TextVerticalAlignment::Middle:
      return room * 0.5f;
    case TextVerticalAlignment::Top:
      return room;
  }
  return 0.0f;
}

}  // namespace

// Measures at one pixel per canvas unit. Line spacing also counts for the last line: two lines
// with a line skip of 40 at spacing 1.5 need a height of 120.
Vec2 Text::PreferredSize() const {
  Vec2 size;
  TextStyle base{fontSize, bold, color};
  for (const TextLine& line : RichText::Parse(text, base, richText)) {
    float width = 0.0f;
    float height = 0.0f;
    for (const TextRun& run : line.runs) {
      int pixels = std::max(1, static_cast<int>(std::lround(run.style.size)));
      width += Fonts::Measure(run.text.c_str(), pixels, run.style.bold).x;
      if (TTF_Font* font = Fonts::Get(pixels, run.style.bold)) height = std::max(height, float(TTF_FontLineSkip(font)));
    }
    if (line.runs.empty()) {
      if (TTF_Font* font = Fonts::Get(std::max(1, static_cast<int>(std::lround(line.size))), bold)) {
        height = static_cast<float>(TTF_FontLineSkip(font));
      }
    }
    size.x = std::max(size.x, width);
    size.y += height * lineSpacing;
  }
  return size;
}

// Serial and generation have to match before cached_ may be dereferenced, as a sweep may have
// freed its target. Alpha is not compared, because Draw applies it.
bool Text::CacheMatches(const TextRenderer& renderer, float pixelScale) const {
  const TextRequest& last = cachedRequest_;
  return cached_ && cachedRenderer_ == renderer.serial() && cachedGeneration_ == renderer.generation() &&
         last.text == text && last.size == fontSize && last.bold == bold && last.color.r == color.r &&
         last.color.g == color.g && last.color.b == color.b && last.alignment == alignment &&
         last.richText == richText && last.lineSpacing == lineSpacing && last.pixelScale == pixelScale;
}

void Text::Draw(DrawContext& context, const Rect& screen) {
  if (text.empty()) return;
  TextRenderer& renderer = context.text();
  float pixelScale = RectLayout::canvasScale();
  if (CacheMatches(renderer, pixelScale)) {
    // A hit bypasses Render, so the use is stamped here; otherwise the sweep would free a label
    // still being drawn.
    cached_->lastUsedFrame = renderer.frame();
  } else {
    cachedRequest_ = {text, fontSize, bold, color, alignment, richText, lineSpacing, pixelScale};
    cached_ = renderer.Render(cachedRequest_);
    cachedRenderer_ = renderer.serial();
    cachedGeneration_ = renderer.generation();
  }
  if (!cached_ || !cached_->texture) return;

  // The text is rendered at the canvas's own scale; a label inside a panel that pops in or
  // out shrinks and grows with it, about the same point as its rectangle does.
  Vec2 scale = RectLayout::PlacementOf(*gameObject()).scale;
  if (scale.x <= 0.0f || scale.y <= 0.0f) return;
  float width = static_cast<float>(cached_->width) * scale.x;
  float height = static_cast<float>(cached_->height) * scale.y;
  Rect target{std::round(screen.x + HorizontalOffset(alignment, screen.width - width)),
              std::round(screen.y + VerticalOffset(verticalAlignment, screen.height - height)), width, height};
  SpriteDraw how;
  // The texture already holds the text's colours, so a tint other than white would apply them
  // twice.
  how.color = {1.0f, 1.0f, 1.0f, color.a};
  context.DrawTexture(cached_->texture, false, target, how);
}

void Text::Inspect(Inspector& inspector) {
  Graphic::Inspect(inspector);
  inspector.Field("text", text);
  inspector.Field("fontSize", fontSize);
  inspector.Field("bold", bold);
  inspector.Field("alignment", alignment);
}

}  // namespace engine
