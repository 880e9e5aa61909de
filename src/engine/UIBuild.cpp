/*
 * Builds UI object trees from code, from bare rectangles up to composite widgets. Each creator
 * gets its object from CreateUIObject, directly or through CreateStretched, and the Add helpers
 * then attach components to it. The composite builders follow one order: root rectangle,
 * background image, child objects, and then the control component wired to those parts. Nothing is
 * kept between calls; the returned pointers are the caller's way back to what was built.
 */
#include "engine/UIBuild.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Transform.h"

namespace engine::ui {
namespace {

// Thickness across the bar: the width of a vertical one, the height of a horizontal one. Half of
// it is also the offset that keeps the bar inside the view's edge.
constexpr float kScrollbarWidth = 24.0f;
constexpr Color kPlaceholderGrey{0.55f, 0.55f, 0.55f, 1.0f};
constexpr Color kCheckGreen{0.25f, 0.7f, 0.3f, 1.0f};

}  // namespace

// The pivot is not written here, so a caller that needs another one sets it on the returned
// object, as CreateScrollView does for its content.
GameObject* CreateUIObject(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                           Vec2 size) {
  GameObject* object = GameObject::Create(name, parent);
  Transform& transform = object->transform();
  transform.isRect = true;
  transform.rect.anchorMin = anchorMin;
  transform.rect.anchorMax = anchorMax;
  transform.rect.anchoredPosition = position;
  transform.rect.sizeDelta = size;
  return object;
}

// Reads the current pivot, so set the pivot first: with a nonzero inset the right position depends
// on it.
void Stretch(GameObject* object, RectOffset inset) {
  RectTransform& rect = object->transform().rect;
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  // With the anchors on the parent's corners, size is a difference from the parent's: insets of 30
  // left and 10 right give -40.
  rect.sizeDelta = {-inset.horizontal(), -inset.vertical()};
  // Moves the pivot to where the inset rectangle has it. For 30 left, 10 right and a pivot of 0.5
  // this is 30 - 0.5 * 40 = 10, so the centre shifts 10 to the right; equal insets give 0.
  rect.anchoredPosition = {inset.left - rect.pivot.x * inset.horizontal(),
                           inset.bottom - rect.pivot.y * inset.vertical()};
}

// The default size given by CreateUIObject does not matter, since Stretch overwrites anchors, size
// and position.
GameObject* CreateStretched(const std::string& name, GameObject* parent, RectOffset inset) {
  GameObject* object = CreateUIObject(name, parent);
  Stretch(object, inset);
  return object;
}

GameObject* CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = CreateStretched(name, nullptr);
  object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return object;
}

// Anchors stay as they are, so on a stretched object the size is still relative to the parent: {0,
// 0} means as large as the parent.
void SetRect(GameObject* object, Vec2 position, Vec2 size) {
  object->transform().rect.anchoredPosition = position;
  object->transform().rect.sizeDelta = size;
}

Image* AddImage(GameObject* object, Color color, const Sprite& sprite) {
  Image* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

Text* AddText(GameObject* object, const std::string& text, float fontSize, Color color, TextAlignment alignment) {
  Text* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  return label;
}

// Reuses an image already on the object, so add a coloured background before calling this;
// otherwise a default one is made. An empty onClick registers no listener.
Button* AddButton(GameObject* object, std::function<void()> onClick) {
  Image* image = object->GetComponent<Image>();
  if (!image) image = AddImage(object);
  Button* button = object->AddComponent<Button>();
  button->targetGraphic = image;
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

Image* CreateImage(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Color color,
                   const Sprite& sprite) {
  return AddImage(CreateUIObject(name, parent, kCenter, kCenter, position, size), color, sprite);
}

Text* CreateText(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& text,
                 float fontSize, Color color) {
  return AddText(CreateUIObject(name, parent, kCenter, kCenter, position, size), text, fontSize, color);
}

Button* CreateButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& label,
                     std::function<void()> onClick, Color background) {
  GameObject* object = CreateUIObject(name, parent, kCenter, kCenter, position, size);
  AddImage(object, background);
  Button* button = AddButton(object, std::move(onClick));
  // The text is half the button's height, capped at 48: a height of 60 gives 30, while 120 would
  // give 60 and is held at 48.
  if (!label.empty()) AddText(CreateStretched("Label", object), label, std::min(48.0f, size.y * 0.5f));
  return button;
}

Toggle* CreateToggle(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, bool isOn,
                     std::function<void(bool)> onValueChanged) {
  GameObject* object = CreateUIObject(name, parent, kCenter, kCenter, position, size);
  Image* background = AddImage(object);
  // Insets of a fifth on each side leave the mark 60% of the box: 60 by 60 in a 100 by 100 toggle.
  Image* check = AddImage(
      CreateStretched("Checkmark", object, {size.x * 0.2f, size.x * 0.2f, size.y * 0.2f, size.y * 0.2f}), kCheckGreen);
  // Leaves taps to the background, which is the toggle's target graphic.
  check->raycastTarget = false;
  Toggle* toggle = object->AddComponent<Toggle>();
  toggle->targetGraphic = background;
  toggle->graphic = check;
  // Set after graphic is assigned and before the listener is added, so the starting state does not
  // reach onValueChanged.
  toggle->SetIsOnWithoutNotify(isOn);
  if (onValueChanged) toggle->onValueChanged.AddListener(std::move(onValueChanged));
  return toggle;
}

Image* CreateDim(GameObject* parent, float alpha, const std::string& name) {
  return AddImage(CreateStretched(name, parent), {0.0f, 0.0f, 0.0f, alpha});
}

// Builds root, then viewport, then content, with the optional scrollbar beside the viewport under
// the root. Exactly one axis scrolls. The scrollbar pointer in the result stays null unless
// withScrollbar is set.
ScrollView CreateScrollView(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, bool vertical,
                            bool withScrollbar) {
  ScrollView view;
  GameObject* object = CreateUIObject(name, parent, kCenter, kCenter, position, size);
  view.scroll = object->AddComponent<ScrollRect>();
  view.scroll->vertical = vertical;
  view.scroll->horizontal = !vertical;

  view.viewport = CreateStretched("Viewport", object);
  // Clear, but a raycast target, so a drag between rows still scrolls.
  AddImage(view.viewport, Color::Clear());
  // Clips the content to the viewport; the scrollbar is not a child of it and so is not clipped.
  view.viewport->AddComponent<RectMask2D>();
  view.scroll->viewport = view.viewport;

  // Content spans the viewport across the scroll axis (size 0 between spread anchors) and starts
  // one view long along it.
  view.content = vertical ? CreateUIObject("Content", view.viewport, kTopLeft, kTopRight, {}, {0.0f, size.y})
                          : CreateUIObject("Content", view.viewport, kBottomLeft, kTopLeft, {}, {size.x, 0.0f});
  // Pins the starting edge, top or left, so that content growing with its children extends down or
  // to the right.
  view.content->transform().rect.pivot = vertical ? Vec2{0.5f, 1.0f} : Vec2{0.0f, 0.5f};
  // Only the scroll axis is fitted; the other keeps following the viewport.
  auto* fitter = view.content->AddComponent<ContentSizeFitter>();
  (vertical ? fitter->verticalFit : fitter->horizontalFit) = ContentSizeFitter::FitMode::PreferredSize;
  view.scroll->content = view.content;

  if (withScrollbar) {
    // The bar's centre sits half a width, 12 units, in from the edge, so its 24 units end flush
    // with the view. The viewport is not narrowed for it, so the bar lies over that strip.
    GameObject* bar = vertical ? CreateUIObject("Scrollbar", object, kBottomRight, kTopRight,
                                                {-kScrollbarWidth * 0.5f, 0.0f}, {kScrollbarWidth, 0.0f})
                               : CreateUIObject("Scrollbar", object, kBottomLeft, kBottomRight,
                                                {0.0f, kScrollbarWidth * 0.5f}, {0.0f, kScrollbarWidth});
    AddImage(bar, {0.0f, 0.0f, 0.0f, 0.2f});
    GameObject* handle = CreateStretched("Handle", bar);
    AddImage(handle, {1.0f, 1.0f, 1.0f, 0.8f});
    view.scrollbar = bar->AddComponent<Scrollbar>();
    view.scrollbar->handleRect = handle;
    view.scrollbar->direction = vertical ? Scrollbar::Direction::BottomToTop : Scrollbar::Direction::LeftToRight;
    if (vertical) {
      view.scroll->SetVerticalScrollbar(view.scrollbar);
    } else {
      view.scroll->SetHorizontalScrollbar(view.scrollbar);
    }
  }
  return view;
}

InputField* CreateInputField(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                             const std::string& placeholder, float fontSize) {
  GameObject* object = CreateUIObject(name, parent, kCenter, kCenter, position, size);
  AddImage(object);
  // Shared by the hint and the typed text, so both start at the same left edge, 20 units in.
  RectOffset margin{20.0f, 20.0f, 0.0f, 0.0f};
  Text* hint = AddText(CreateStretched("Placeholder", object, margin), placeholder, fontSize, kPlaceholderGrey,
                       TextAlignment::Left);
  Text* label = AddText(CreateStretched("Text", object, margin), "", fontSize, Color::Black(), TextAlignment::Left);
  InputField* field = object->AddComponent<InputField>();
  field->placeholder = hint;
  field->textComponent = label;
  return field;
}

}  // namespace engine::ui
