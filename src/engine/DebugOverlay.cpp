/*
 * Draws simple immediate-mode controls over the game. Each LateUpdate empties the command list and
 * runs the onGUI callback, whose calls lay out controls from the top down, test the mouse at once
 * and append fill, text and clip commands. The overlay callback registered with the Presentation
 * later replays that list through DrawFrame. The list sits in a shared Frame, the only thing the
 * callback refers to.
 */
#include "engine/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL_ttf.h>

#include "engine/DrawContext.h"
#include "engine/Fonts.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"
#include "engine/TextRenderer.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.72f};
constexpr Color kButton{0.32f, 0.34f, 0.4f, 0.95f};
constexpr Color kButtonHeld{0.2f, 0.22f, 0.27f, 0.95f};
constexpr Color kSwitchOn{0.2f, 0.65f, 0.35f, 1.0f};
constexpr Color kSwitchOff{0.35f, 0.35f, 0.38f, 1.0f};

float LineHeight(float size) {
  // At least one pixel: a size of 0.3 would round to 0.
  int pixels = std::max(1, static_cast<int>(std::lround(size)));
  if (TTF_Font* font = Fonts::Get(pixels, false)) return static_cast<float>(TTF_FontLineSkip(font));
  // Estimate for when no font is available: size 20 gives a line of 24.
  return size * 1.2f;
}

float LabelHeight(const std::string& text, float size) {
  // Empty text still counts as one line; "a\nb" counts as two.
  float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
  return lines * LineHeight(size);
}

}  // namespace

void DebugOverlay::OnEnable() { Register(); }

void DebugOverlay::OnDisable() {
  frame_->commands.clear();
  Unregister();
}

void DebugOverlay::Register() {
  Presentation* current = Presentation::Current();
  // LateUpdate calls this each frame, so it does nothing while the same presentation is current.
  // An id of 0 means not registered.
  if (current == presentation_ && overlayId_ != 0) return;
  presentation_ = current;
  overlayId_ = 0;
  if (!current) return;
  // The overlay holds the frame, not this component, so a presentation that outlives the
  // component draws nothing rather than touching it.
  std::weak_ptr<Frame> frame = frame_;
  overlayId_ = current->AddOverlay([frame](DrawContext& context) {
    if (auto alive = frame.lock()) DrawFrame(context, *alive);
  });
}

void DebugOverlay::Unregister() {
  // The stored pointer is used only if it is still the current presentation; otherwise it is just
  // dropped.
  if (overlayId_ != 0 && presentation_ && presentation_ == Presentation::Current()) {
    presentation_->RemoveOverlay(overlayId_);
  }
  overlayId_ = 0;
  presentation_ = nullptr;
}

void DebugOverlay::LateUpdate() {
  Register();
  frame_->commands.clear();
  inArea_ = false;
  if (onGUI) onGUI(*this);
  // Closes an area that onGUI left open, so its clip ends with this list.
  if (inArea_) End();
}

Rect DebugOverlay::ToScreen(float left, float top, float width, float height) const {
  float screenHeight = RectLayout::screenSize().y;
  // Layout counts down from the top, the screen up from the bottom: on a height of 720, top 10 and
  // height 40 give y 670.
  return {left, screenHeight - top - height, width, height};
}

void DebugOverlay::Fill(const Rect& screen, Color color) {
  frame_->commands.push_back({Command::Kind::Fill, screen, color, {}, 0.0f});
}

void DebugOverlay::Text(const Rect& screen, const std::string& text, float size, Color color, bool centered) {
  frame_->commands.push_back({Command::Kind::Text, screen, color, text, size, centered});
}

void DebugOverlay::Begin(Vec2 topLeft, Vec2 size, const std::string& title) {
  OpenArea(topLeft, size, true);
  if (!title.empty()) Label("<b>" + title + "</b>");
}

void DebugOverlay::OpenArea(Vec2 topLeft, Vec2 size, bool backdrop) {
  // Areas do not nest; opening one closes the one before.
  if (inArea_) End();
  inArea_ = true;
  areaLeft_ = topLeft.x + padding;
  // With padding 8 a width of 10 would leave -6, so it is held at 0.
  areaWidth_ = std::max(0.0f, size.x - padding * 2.0f);
  cursor_ = topLeft.y + padding;
  Rect area = ToScreen(topLeft.x, topLeft.y, size.x, size.y);
  if (backdrop) Fill(area, kBackdrop);
  frame_->commands.push_back({Command::Kind::Clip, area, {}, {}, 0.0f});
}

void DebugOverlay::End() {
  if (!inArea_) return;
  inArea_ = false;
  frame_->commands.push_back({Command::Kind::Unclip, {}, {}, {}, 0.0f});
}

Rect DebugOverlay::Place(float height) {
  if (!inArea_) {
    // Outside an area, controls stack from the top-left corner of the screen.
    OpenArea({0.0f, 0.0f}, RectLayout::screenSize(), false);
  }
  Rect placed = ToScreen(areaLeft_, cursor_, areaWidth_, height);
  // From 20, a control of height 30 with spacing 4 moves the cursor to 54.
  cursor_ += height + spacing;
  return placed;
}

void DebugOverlay::Label(const std::string& text, float size, Color color) {
  float pixels = size > 0.0f ? size : fontSize;
  Rect placed = Place(LabelHeight(text, pixels));
  Text(placed, text, pixels, color);
}

bool DebugOverlay::Pressed(const Rect& screen) const {
  return Input::GetMouseButtonDown(0) && screen.Contains(Input::mousePosition());
}

bool DebugOverlay::Held(const Rect& screen) const {
  return Input::GetMouseButton(0) && screen.Contains(Input::mousePosition());
}

bool DebugOverlay::Button(const std::string& text, float height) {
  Rect placed = Place(height);
  Fill(placed, Held(placed) ? kButtonHeld : kButton);
  float textHeight = LabelHeight(text, fontSize);
  // Centres the text vertically: a height of 40 and text of 24 leave 8 on either side.
  Rect label{placed.x, placed.y + (placed.height - textHeight) * 0.5f, placed.width, textHeight};
  Text(label, text, fontSize, Color::White(), true);
  return Pressed(placed);
}

bool DebugOverlay::Toggle(bool& value, const std::string& text, float height) {
  Rect placed = Place(height);
  bool tapped = Pressed(placed);
  // Flipped before drawing, so the switch already shows its new state in this list.
  if (tapped) value = !value;
  // A height of 40 gives a track of 24 by 45.6 and a knob of 18, with 3 units free around it; from
  // about 47 up the track stays at 28.
  float trackHeight = std::min(height * 0.6f, 28.0f);
  float trackWidth = trackHeight * 1.9f;
  Rect track{placed.x, placed.y + (placed.height - trackHeight) * 0.5f, trackWidth, trackHeight};
  Fill(track, value ? kSwitchOn : kSwitchOff);
  float knob = trackHeight - 6.0f;
  Fill({value ? track.xMax() - knob - 3.0f : track.x + 3.0f, track.y + 3.0f, knob, knob}, Color::White());
  float textHeight = LabelHeight(text, fontSize);
  Text({track.xMax() + 10.0f, placed.y + (placed.height - textHeight) * 0.5f, placed.width - trackWidth - 10.0f,
        textHeight},
       text, fontSize, Color::White());
  return tapped;
}

void DebugOverlay::DrawFrame(DrawContext& context, const Frame& frame) {
  // Kept so that Unclip and the end of the replay put back the clip that was set before the
  // overlay.
  std::optional<Rect> previousClip = context.clip();
  for (const Command& command : frame.commands) {
    switch (command.kind) {
      case Command::Kind::Fill:
        context.FillRect(command.screen, command.color);
        break;
      case Command::Kind::Clip:
        context.SetClip(command.screen);
        break;
      case Command::Kind::Unclip:
        context.SetClip(previousClip);
        break;
      case Command::Kind::Text: {
        TextRequest request;
        request.text = command.text;
        request.size = command.size;
        request.color = command.color;
        RenderedText* rendered = context.text().Render(request);
        // Leaves only the switch; the remaining commands are still drawn.
        if (!rendered || !rendered->texture) break;
        float width = static_cast<float>(rendered->width);
        float height = static_cast<float>(rendered->height);
        float left = command.screen.x;
        if (command.centered) left += (command.screen.width - width) * 0.5f;
        // Text hangs from the top edge: with yMax 710 and height 24 it starts at 686. Rounding
        // puts it on whole units.
        Rect target{std::round(left), std::round(command.screen.yMax() - height), width, height};
        SpriteDraw how;
        // The colour already went into the request, so the tint is white and carries only the
        // alpha.
        how.color = {1.0f, 1.0f, 1.0f, command.color.a};
        context.DrawTexture(rendered->texture, false, target, how);
        break;
      }
    }
  }
  context.SetClip(previousClip);
}

}  // namespace engine
