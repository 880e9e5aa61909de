/*
 * Scrolls a background by shifting its rect within one tile of a remembered rest position, so
 * wrapping the offset jumps it by one whole tile.
 */
#include "run/PatternMoving.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
// Floor rather than truncation keeps negative scrolling in range: -0.25 becomes 0.75.
float Wrap(float value) { return value - std::floor(value); }
}  // namespace

void PatternMoving::Update() {
  float step = std::clamp(engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  offset = {Wrap(offset.x + axis.x * step), Wrap(offset.y + axis.y * step)};
  if (!bg) return;
  // A texture offset slides the pattern the other way: a growing x offset moves it left.
  engine::RectTransform& rect = bg->transform().rect;
  // Taken once, before the first shift; reading it every frame would pile each offset onto the
  // last.
  if (!restPosition_) restPosition_ = rect.anchoredPosition;
  rect.anchoredPosition = {restPosition_->x - offset.x * tileSize.x, restPosition_->y - offset.y * tileSize.y};
}

void PatternMoving::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("axis", axis);
  inspector.Field("offset", offset);
  inspector.Field("bg", static_cast<engine::Component*>(bg.get()));
}
