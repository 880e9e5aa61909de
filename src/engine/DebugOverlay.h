#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class DrawContext;
class Presentation;

// Immediate-mode debug windows drawn on top of everything. Each frame (late update) the
// component runs onGUI, which lays out labels, buttons and switches with the calls below;
// buttons answer true in the frame the primary pointer is pressed on them. What was laid
// out is drawn through the presentation's overlay, windowed or headless.
//
// Positions and sizes are screen pixels from the top-left corner, as debug windows are
// usually laid out.
class DebugOverlay : public Component {
  ENGINE_COMPONENT(DebugOverlay, Component)

 public:
  using Contents = std::function<void(DebugOverlay&)>;

  Contents onGUI;
  float fontSize = 17.0f;
  float spacing = 4.0f;
  float padding = 8.0f;

  // An area with a backdrop; what follows stacks downwards inside it until End.
  void Begin(Vec2 topLeft, Vec2 size, const std::string& title = "");
  void End();
  // Rich text (<b>, <size=N>, <color=#RRGGBB>, line breaks); size 0 means fontSize.
  void Label(const std::string& text, float size = 0.0f, Color color = Color::White());
  bool Button(const std::string& text, float height = 40.0f);
  // A switch: flips value and answers true when tapped.
  bool Toggle(bool& value, const std::string& text, float height = 40.0f);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  struct Command {
    enum class Kind { Fill, Text, Clip, Unclip } kind = Kind::Fill;
    Rect screen;  // bottom-left origin, as drawing uses
    Color color;
    std::string text;
    float size = 17.0f;
    bool centered = false;
  };
  // What the last layout pass put on screen.
  const std::vector<Command>& commands() const { return frame_->commands; }

 private:
  struct Frame {
    std::vector<Command> commands;
  };

  void OpenArea(Vec2 topLeft, Vec2 size, bool backdrop);
  Rect Place(float height);
  Rect ToScreen(float left, float top, float width, float height) const;
  void Fill(const Rect& screen, Color color);
  void Text(const Rect& screen, const std::string& text, float size, Color color, bool centered = false);
  bool Pressed(const Rect& screen) const;
  bool Held(const Rect& screen) const;
  void Register();
  void Unregister();
  static void DrawFrame(DrawContext& context, const Frame& frame);

  std::shared_ptr<Frame> frame_ = std::make_shared<Frame>();
  Presentation* presentation_ = nullptr;
  int overlayId_ = 0;
  bool inArea_ = false;
  float areaLeft_ = 0.0f;
  float areaWidth_ = 0.0f;
  float cursor_ = 0.0f;
};

}  // namespace engine
