#pragma once

// The look shared by the "Gameplay" scene's screens: colours, painted boxes and circles, item
// icons, labels, menu buttons with badges, skeletal figures, the capybara figure and the
// popup frame. Every screen builder of the scene draws with these so the screens look like
// one game.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class Button;
class GameObject;
class SkeletonAnimation;
class SkeletonGraphic;
class Text;
}  // namespace engine
class NotifiBtn;

namespace kit {

inline constexpr engine::Color kInk{0.27f, 0.17f, 0.1f, 1.0f};
inline constexpr engine::Color kCream{1.0f, 0.97f, 0.9f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1.0f};

// The kit's boxes and discs (engine::ShapePainter paints them): a rounded box, lighter at the
// top, with a darker rim and a soft drop shadow at the foot, 240 pixels square by default.
engine::Sprite RoundBox(const std::string& name, engine::Color top, engine::Color bottom, int width = 240,
                        int height = 240, float radius = 60.0f);
engine::Sprite Circle(const std::string& name, engine::Color fill, int size = 64);
// The "IconShop" picture of an item, by the item's name.
engine::Sprite Icon(const std::string& item);

// A bold label on the object.
engine::Text* AddLabel(engine::GameObject* object, const std::string& text, float fontSize, engine::Color color = kInk);
// A bold label.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                    const std::string& text, float fontSize, engine::Color color = kInk);
// A round-cornered button with an optional picture above its caption "Caption", drawn at
// captionSize (0: the kit's size, smaller under a picture).
engine::Button* MenuButton(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                           engine::Vec2 size, const engine::Sprite& look, const std::string& caption,
                           const engine::Sprite& icon = {}, float captionSize = 0.0f);
// A menu button whose first child is its badge (a red dot with "!").
NotifiBtn* BadgeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                       const engine::Sprite& look, const std::string& caption, const engine::Sprite& icon);
// A red badge dot with "!" under parent, hidden or shown as asked.
engine::GameObject* Badge(engine::GameObject* parent, engine::Vec2 position, float size = 58.0f);

// A skeletal figure on a canvas, fitted into the object's rectangle: the figure's
// description, the skin and animation it starts with.
engine::SkeletonGraphic* AddFigure(engine::GameObject* object, const std::string& figure,
                                   const std::string& skin = "default", const std::string& animation = "idle",
                                   bool loop = true);
// The same figure in the world, at its object's place, drawn in sortingOrder.
engine::SkeletonAnimation* AddWorldFigure(engine::GameObject* object, const std::string& figure,
                                          const std::string& skin, const std::string& animation, int sortingOrder,
                                          bool loop = true);
// Body, accessory and tool drawn in the same box, in that order, in the starting items.
void CapybaraFigures(engine::GameObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                     engine::Ref<engine::SkeletonGraphic>& body, engine::Ref<engine::SkeletonGraphic>& accessory,
                     engine::Ref<engine::SkeletonGraphic>& tool);

struct PopupFrame {
  engine::GameObject* holder = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Button* close = nullptr;
  engine::Text* title = nullptr;
};

// A popup over its own dim: the holder's first child is the dim, the panel comes second.
// The panel starts hidden; its close button "closeBtn" sits in its top right corner.
PopupFrame Popup(engine::GameObject* layer, const std::string& name, const std::string& title,
                 engine::Vec2 size = {880.0f, 1000.0f});

}  // namespace kit
