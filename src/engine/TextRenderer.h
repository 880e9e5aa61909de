#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

enum class TextAlignment { Left, Center, Right };

// What a label looks like, in canvas units, and the screen pixels per canvas unit it is
// rendered at. The colour's alpha is applied when drawing, so fades reuse the texture.
struct TextRequest {
  std::string text;
  float size = 36.0f;
  bool bold = false;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Left;
  bool richText = true;
  float lineSpacing = 1.0f;
  float pixelScale = 1.0f;

  bool operator==(const TextRequest&) const = default;
};

struct RenderedText {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsedFrame = 0;
};

// Renders labels to textures once and keeps them while they are drawn, so a label that
// does not change costs one texture copy a frame.
class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  // The texture for a label; null when there is nothing to draw. The pointer stays valid
  // until generation() changes.
  RenderedText* Render(const TextRequest& request);
  // Frees labels not drawn for a while; call once a frame.
  void EndFrame();
  std::uint64_t generation() const { return generation_; }
  std::uint64_t frame() const { return frame_; }
  // Unique for the life of the program, so a label can tell renderers apart.
  std::uint64_t serial() const { return serial_; }
  std::size_t size() const { return entries_.size(); }

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, std::unique_ptr<RenderedText>> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
