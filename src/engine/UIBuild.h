#pragma once

#include <functional>
#include <string>

#include "engine/LayoutGroup.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"

namespace engine {

class Button;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Scrollbar;
class Text;
class Toggle;

// Building panels in code. Positions and sizes are canvas units (1080 × 1920 reference);
// every Create* makes a UI object under parent (null: a root of the scene being built).
//
//   GameObject* canvas = ui::CreateCanvas("Popups", 10);
//   ui::CreateDim(canvas);
//   GameObject* panel = ui::CreateUIObject("SettingPopup", canvas, ui::kCenter, ui::kCenter, {0, 0}, {800, 900});
//   ui::AddImage(panel, {1, 1, 1, 1});
//   Button* close = ui::CreateButton("CloseBtn", panel, {300, 380}, {120, 120}, "X", [this] { Hide(); });
namespace ui {

inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

// A UI object: anchors as fractions of the parent, position of its pivot (the centre
// unless changed) from the anchors, size added to the anchors' spread.
GameObject* CreateUIObject(const std::string& name, GameObject* parent, Vec2 anchorMin = kCenter,
                           Vec2 anchorMax = kCenter, Vec2 position = {}, Vec2 size = {100.0f, 100.0f});
// Fills the parent, less an inset on each side.
GameObject* CreateStretched(const std::string& name, GameObject* parent, RectOffset inset = {});
// The root of a UI tree, covering the canvas; higher sorting orders draw on top.
GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);
void Stretch(GameObject* object, RectOffset inset = {});
void SetRect(GameObject* object, Vec2 position, Vec2 size);

Image* AddImage(GameObject* object, Color color = Color::White(), const Sprite& sprite = {});
Text* AddText(GameObject* object, const std::string& text, float fontSize = 48.0f, Color color = Color::Black(),
              TextAlignment alignment = TextAlignment::Center);
// A button on the object, with its image (added in white if missing) as the target graphic.
Button* AddButton(GameObject* object, std::function<void()> onClick = {});

Image* CreateImage(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Color color = Color::White(),
                   const Sprite& sprite = {});
Text* CreateText(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& text,
                 float fontSize = 48.0f, Color color = Color::Black());
// A button with a background image and, unless label is empty, a label child "Label".
Button* CreateButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& label,
                     std::function<void()> onClick = {}, Color background = Color::White());
// A switch with a background and a check mark child "Checkmark" shown while on.
Toggle* CreateToggle(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, bool isOn,
                     std::function<void(bool)> onValueChanged = {});
// A full-screen translucent cover that also stops taps from reaching what lies beneath.
Image* CreateDim(GameObject* parent, float alpha = 0.5f, const std::string& name = "Dim");

struct ScrollView {
  ScrollRect* scroll = nullptr;
  GameObject* viewport = nullptr;
  // Anchored at the top (vertical) or left (horizontal) and sized to its children; add a
  // layout group to it and put the rows under it.
  GameObject* content = nullptr;
  Scrollbar* scrollbar = nullptr;
};
ScrollView CreateScrollView(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, bool vertical = true,
                            bool withScrollbar = false);

// A one-line field with a label "Text" and a grey placeholder "Placeholder".
InputField* CreateInputField(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                             const std::string& placeholder = "", float fontSize = 48.0f);

}  // namespace ui
}  // namespace engine
