/*
 * Puts interface objects together from small helpers: painted sprites go onto images, Label writes
 * text on a new child, and MenuButton, BadgeButton and Popup combine these into whole controls.
 * Positions passed in are offsets from the parent's centre with y pointing up. No state is kept
 * here between calls: callers receive pointers or filled references to what was built, and do any
 * later showing, hiding and wiring themselves.
 */
#include "scenes/InterfaceKit.h"

#include <string>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ShapePainter.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "ui/NotifiBtn.h"

namespace kit {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

engine::Sprite RoundBox(const std::string& name, Color top, Color bottom, int width, int height, float radius) {
  return engine::ShapePainter::RoundBox(name, top, bottom, width, height, radius);
}

engine::Sprite Circle(const std::string& name, Color fill, int size) {
  return engine::ShapePainter::Circle(name, fill, size);
}

engine::Sprite Icon(const std::string& item) { return engine::Sprite::Load("IconShop/" + item); }

// Writes on the given object itself, while Label first makes a child to hold the text. Use this
// one when the object already exists and has its place.
engine::Text* AddLabel(GameObject* object, const std::string& text, float fontSize, Color color) {
  engine::Text* label = ui::AddText(object, text, fontSize, color);
  label->bold = true;
  return label;
}

engine::Text* Label(GameObject* parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
                    float fontSize, Color color) {
  return AddLabel(ui::CreateUIObject(name, parent, ui::kCenter, ui::kCenter, position, size), text, fontSize, color);
}

// The picture decides the caption's look. Without one the caption is centred, white and 52 in
// size; with one it drops by a third of the height and turns to 34 in kInk. On a button 170 tall
// the picture is about 105 tall and sits 17 above the centre, and the caption sits about 56 below
// it.
engine::Button* MenuButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                           const engine::Sprite& look, const std::string& caption, const engine::Sprite& icon,
                           float captionSize) {
  // The button's own text is left empty because the caption is a separate child made below, where
  // its place, size and colour can follow the picture.
  engine::Button* button = ui::CreateButton(name, parent, position, size, "", {}, Color::White());
  button->gameObject()->GetComponent<engine::Image>()->sprite = look;
  if (!icon.empty()) {
    ui::CreateImage("Icon", button->gameObject(), {0.0f, size.y * 0.1f}, {size.x * 0.62f, size.y * 0.62f},
                    Color::White(), icon);
  }
  if (!caption.empty()) {
    float y = icon.empty() ? 0.0f : -size.y * 0.33f;
    float fontSize = captionSize > 0.0f ? captionSize : (icon.empty() ? 52.0f : 34.0f);
    // The caption's box is 40 wider than the button, so a long word may reach 20 past each side.
    Label(button->gameObject(), "Caption", {0.0f, y}, {size.x + 40.0f, 60.0f}, caption, fontSize,
          icon.empty() ? Color::White() : kInk);
  }
  return button;
}

// The mark scales with the dot: at the default size of 58 the "!" is drawn at about 40.
GameObject* Badge(GameObject* parent, Vec2 position, float size) {
  GameObject* badge = ui::CreateUIObject("Badge", parent, ui::kCenter, ui::kCenter, position, {size, size});
  ui::AddImage(badge, Color::White(), Circle("badge", {0.92f, 0.2f, 0.2f, 1.0f}));
  Label(badge, "Mark", {0.0f, 2.0f}, {size, size}, "!", size * 0.69f, Color::White());
  return badge;
}

NotifiBtn* BadgeButton(const std::string& name, GameObject* parent, Vec2 position, const engine::Sprite& look,
                       const std::string& caption, const engine::Sprite& icon) {
  constexpr Vec2 kSize{170.0f, 170.0f};
  GameObject* object = ui::CreateUIObject(name, parent, ui::kCenter, ui::kCenter, position, kSize);
  engine::Image* image = ui::AddImage(object, Color::White(), look);
  // Made before the picture and the caption, since the badge has to be the first child. The
  // background image does not count as a child, because it sits on the button's own object.
  Badge(object, {62.0f, 62.0f});
  ui::CreateImage("Icon", object, {0.0f, 16.0f}, {104.0f, 104.0f}, Color::White(), icon);
  Label(object, "Caption", {0.0f, -58.0f}, {220.0f, 50.0f}, caption, 32.0f);
  auto* button = object->AddComponent<NotifiBtn>();
  button->targetGraphic = image;
  return button;
}

namespace {

// One body serves the canvas and the world view because both have these four fields under the same
// names. They are set after AddComponent returns, so nothing the component runs while being added
// can see them.
template <typename FigureView>
FigureView* AddFigureView(GameObject* object, const std::string& figure, const std::string& skin,
                          const std::string& animation, bool loop) {
  auto* view = object->AddComponent<FigureView>();
  view->figure = figure;
  view->initialSkin = skin;
  view->initialAnimation = animation;
  view->initialLoop = loop;
  return view;
}

}  // namespace

engine::SkeletonGraphic* AddFigure(GameObject* object, const std::string& figure, const std::string& skin,
                                   const std::string& animation, bool loop) {
  return AddFigureView<engine::SkeletonGraphic>(object, figure, skin, animation, loop);
}

engine::SkeletonAnimation* AddWorldFigure(GameObject* object, const std::string& figure, const std::string& skin,
                                          const std::string& animation, int sortingOrder, bool loop) {
  engine::SkeletonAnimation* view = AddFigureView<engine::SkeletonAnimation>(object, figure, skin, animation, loop);
  view->sortingOrder = sortingOrder;
  return view;
}

// The three references are outputs and whatever they held is replaced. Each figure is stretched
// over the same root, so the layers share one rectangle and stay aligned when the root is moved or
// resized.
void CapybaraFigures(GameObject* parent, const std::string& name, Vec2 position, Vec2 size,
                     engine::Ref<engine::SkeletonGraphic>& body, engine::Ref<engine::SkeletonGraphic>& accessory,
                     engine::Ref<engine::SkeletonGraphic>& tool) {
  GameObject* root = ui::CreateUIObject(name, parent, ui::kCenter, ui::kCenter, position, size);
  body = AddFigure(ui::CreateStretched("Body", root), "capybara", PlayerData::kStartingSkin, "main");
  accessory = AddFigure(ui::CreateStretched("Accessory", root), "accessory", PlayerData::kStartingAccessory, "main");
  tool = AddFigure(ui::CreateStretched("Tool", root), "tool", PlayerData::kStartingTool, "main");
}

PopupFrame Popup(GameObject* layer, const std::string& name, const std::string& title, Vec2 size) {
  GameObject* holder = ui::CreateStretched(name + "Holder", layer);
  // The dim has to be created before the panel to be the holder's first child. It starts hidden
  // like the panel, while the holder stays active, so showing the popup means switching on both.
  engine::Image* dim = ui::CreateDim(holder, 0.5f);
  dim->gameObject()->SetActive(false);
  GameObject* panel = ui::CreateUIObject(name, holder, ui::kCenter, ui::kCenter, {0.0f, 0.0f}, size);
  // Painted at a quarter of its size, so every popup has the same corners however tall it is.
  int width = static_cast<int>(size.x / 4.0f);
  int height = static_cast<int>(size.y / 4.0f);
  // The painted size is part of the sprite's name, so popups of different sizes never share one:
  // the default 880 by 1000 gives "popup 220x250".
  ui::AddImage(panel, Color::White(),
               RoundBox("popup " + std::to_string(width) + "x" + std::to_string(height), kCream,
                        {0.98f, 0.88f, 0.72f, 1.0f}, width, height, 50.0f));
  GameObject* ribbon = ui::CreateUIObject("Ribbon", panel, ui::kTop, ui::kTop, {0.0f, -10.0f}, {size.x * 0.8f, 130.0f});
  ui::AddImage(ribbon, Color::White(), RoundBox("ribbon", {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}));
  engine::Text* titleText = Label(ribbon, "Title", {0.0f, 4.0f}, {size.x * 0.8f, 120.0f}, title, 60.0f, Color::White());
  // The button's centre lies 40 inside the corner but half its width is 55, so it sticks out 15
  // past the top and right edges. On the default panel that centre is at 400, 460.
  engine::Button* close =
      MenuButton("closeBtn", panel, {size.x * 0.5f - 40.0f, size.y * 0.5f - 40.0f}, {110.0f, 110.0f},
                 RoundBox("close", {1.0f, 0.45f, 0.4f, 1.0f}, {0.85f, 0.2f, 0.2f, 1.0f}), "X");
  // Hidden only once its children are in place. The values returned next follow the field order of
  // PopupFrame; holder and panel have the same type, so swapping them would still compile.
  panel->SetActive(false);
  return {holder, panel, close, titleText};
}

}  // namespace kit
