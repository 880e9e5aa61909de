#include "run/PatternMoving.h"

#include <algorithm>
#include <cmath>

#include "engine/Inspector.h"
#include "engine/Time.h"

namespace {
float Wrap(float value) { return value - std::floor(value); }
}  // namespace

void PatternMoving::Update() {
  float step = std::clamp(engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  offset = {Wrap(offset.x + axis.x * step), Wrap(offset.y + axis.y * step)};
}

void PatternMoving::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("axis", axis);
  inspector.Field("offset", offset);
}
