/*
 * Maps canvas units to screen pixels and works out where UI rectangles fall. SetScreenSize and
 * SetScaler each store their input in one shared geometry and recompute viewport, scale and canvas
 * size from it, so they can be called in either order. PlacementOf climbs to the object that
 * starts the canvas and applies Place on the way back down; nothing is cached, so a changed
 * transform shows in the next call.
 */
#include "engine/RectLayout.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

struct ScreenGeometry {
  // The starting values fit together, 540 / 1080 = 960 / 1920 = 0.5, so there is a usable geometry
  // before either setter has run.
  Vec2 screen{540.0f, 960.0f};
  CanvasScaler scaler;
  Rect viewport{0.0f, 0.0f, 540.0f, 960.0f};
  float scale = 0.5f;
  Vec2 canvas{1080.0f, 1920.0f};
};

ScreenGeometry geometry;

void Recompute() {
  Vec2 reference = geometry.scaler.referenceResolution;
  if (reference.x <= 0.0f || reference.y <= 0.0f) reference = {1080.0f, 1920.0f};
  Vec2 screen = {std::max(geometry.screen.x, 1.0f), std::max(geometry.screen.y, 1.0f)};
  if (geometry.scaler.letterbox) {
    // The smaller ratio lets the whole canvas fit. A 600x960 screen with a 1080x1920 reference
    // gets 0.5, shows 540x960 and leaves bars of 30 pixels left and right.
    float scale = std::min(screen.x / reference.x, screen.y / reference.y);
    Vec2 shown = reference * scale;
    geometry.viewport = {std::round((screen.x - shown.x) * 0.5f), std::round((screen.y - shown.y) * 0.5f), shown.x,
                         shown.y};
    geometry.scale = scale;
    geometry.canvas = reference;
    return;
  }
  float match = Clamp01(geometry.scaler.matchWidthOrHeight);
  // Blending logarithms makes a doubling and a halving cancel out: 2160x960 on a 1080x1920
  // reference has ratios 2 and 0.5, and a match of 0.5 gives scale 1, where a plain average would
  // give 1.25.
  float logScale = Lerp(std::log2(screen.x / reference.x), std::log2(screen.y / reference.y), match);
  geometry.scale = std::exp2(logScale);
  geometry.viewport = {0.0f, 0.0f, screen.x, screen.y};
  geometry.canvas = screen / geometry.scale;
}

}  // namespace

Rect RectPlacement::canvasRect() const {
  Vec2 corner = ToCanvas(local.min());
  return {corner.x, corner.y, local.width * scale.x, local.height * scale.y};
}

void RectLayout::SetScreenSize(int width, int height) {
  geometry.screen = {static_cast<float>(width), static_cast<float>(height)};
  Recompute();
}

void RectLayout::SetScaler(const CanvasScaler& scaler) {
  geometry.scaler = scaler;
  Recompute();
}

const CanvasScaler& RectLayout::scaler() { return geometry.scaler; }
Vec2 RectLayout::screenSize() { return geometry.screen; }
Rect RectLayout::viewport() { return geometry.viewport; }
float RectLayout::canvasScale() { return geometry.scale; }
Vec2 RectLayout::canvasSize() { return geometry.canvas; }

RectPlacement RectLayout::CanvasPlacement() {
  return {{0.0f, 0.0f, geometry.canvas.x, geometry.canvas.y}, {0.0f, 0.0f}, {1.0f, 1.0f}};
}

RectPlacement RectLayout::Place(const Transform& transform, const RectPlacement& parent) {
  const RectTransform& rect = transform.rect;
  const Rect& area = parent.local;
  Vec2 anchorLow = {area.x + rect.anchorMin.x * area.width, area.y + rect.anchorMin.y * area.height};
  Vec2 anchorHigh = {area.x + rect.anchorMax.x * area.width, area.y + rect.anchorMax.y * area.height};
  // With both anchors at one point sizeDelta is the whole size; with them apart it is added to the
  // span between them, so -20 leaves 20 units free.
  Vec2 size = anchorHigh - anchorLow + rect.sizeDelta;
  Vec2 reference = {Lerp(anchorLow.x, anchorHigh.x, rect.pivot.x), Lerp(anchorLow.y, anchorHigh.y, rect.pivot.y)};
  Vec2 pivotPoint = reference + rect.anchoredPosition;
  Rect local = {pivotPoint.x - size.x * rect.pivot.x, pivotPoint.y - size.y * rect.pivot.y, size.x, size.y};

  // The object's scale works about its pivot and carries on to its children.
  Vec3 ownScale = transform.localScale();
  RectPlacement placed;
  placed.local = local;
  placed.scale = {parent.scale.x * ownScale.x, parent.scale.y * ownScale.y};
  // Chosen so that the pivot stays where it was. Under an unscaled parent with offset 0, a pivot
  // at 100 and an own scale of 2 give 100 * (1 - 2) = -100, and the pivot maps to -100 + 2 * 100 =
  // 100.
  placed.offset = {parent.offset.x + parent.scale.x * pivotPoint.x * (1.0f - ownScale.x),
                   parent.offset.y + parent.scale.y * pivotPoint.y * (1.0f - ownScale.y)};
  return placed;
}

bool RectLayout::StartsCanvas(const GameObject& object) {
  const GameObject* parent = object.parent();
  return object.GetComponent<Canvas>() != nullptr || parent == nullptr || !parent->transform().isRect;
}

RectPlacement RectLayout::PlacementOf(const GameObject& object) {
  if (!object.transform().isRect) return CanvasPlacement();
  // A Canvas takes the whole canvas; its own anchors, size and scale are not looked at.
  if (object.GetComponent<Canvas>()) return CanvasPlacement();
  // StartsCanvas is true for an object without a parent, so the other branch has one to
  // dereference.
  RectPlacement parent = StartsCanvas(object) ? CanvasPlacement() : PlacementOf(*object.parent());
  return Place(object.transform(), parent);
}

Rect RectLayout::CanvasRect(const GameObject& object) { return PlacementOf(object).canvasRect(); }

Rect RectLayout::ScreenRect(const GameObject& object) { return ScreenRectFromCanvas(CanvasRect(object)); }

void RectLayout::CentreOver(GameObject& moved, const GameObject& target) {
  Vec2 goal = CanvasRect(target).center();
  Vec2 now = CanvasRect(moved).center();
  Vec2& position = moved.transform().rect.anchoredPosition;
  position = {position.x + goal.x - now.x, position.y + goal.y - now.y};
}

// Undoes ScreenPointFromCanvas: with the viewport starting at 30 and a scale of 0.5, screen x 80
// is canvas x 100.
Vec2 RectLayout::CanvasPointFromScreen(Vec2 screenPoint) {
  return (screenPoint - geometry.viewport.min()) / geometry.scale;
}

Vec2 RectLayout::ScreenPointFromCanvas(Vec2 canvasPoint) {
  return geometry.viewport.min() + canvasPoint * geometry.scale;
}

Rect RectLayout::ScreenRectFromCanvas(const Rect& canvasRect) {
  Vec2 corner = ScreenPointFromCanvas(canvasRect.min());
  return {corner.x, corner.y, canvasRect.width * geometry.scale, canvasRect.height * geometry.scale};
}

}  // namespace engine
