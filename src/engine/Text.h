#pragma once

#include <cstdint>
#include <string>

#include "engine/Graphic.h"
#include "engine/TextRenderer.h"

namespace engine {

enum class TextVerticalAlignment { Top, Middle, Bottom };

// A label in the object's rectangle, with the rich-text tags of RichText. Sizes are in
// canvas units. Labels are not hit-test targets unless raycastTarget is set.
class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic)

 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;
  bool bold = false;
  TextAlignment alignment = TextAlignment::Center;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
  bool richText = true;
  float lineSpacing = 1.0f;

  // The size the label needs, in canvas units.
  Vec2 PreferredSize() const;

  void Draw(DrawContext& context, const Rect& screen) override;
  void Inspect(Inspector& inspector) override;

 private:
  bool CacheMatches(const TextRenderer& renderer, float pixelScale) const;

  TextRequest cachedRequest_;
  RenderedText* cached_ = nullptr;
  std::uint64_t cachedRenderer_ = 0;
  std::uint64_t cachedGeneration_ = 0;
};

}  // namespace engine
