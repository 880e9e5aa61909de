#include "engine/Camera.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Active cameras in the order they came on: the view asks for the main one several times
// a frame, and a walk over every object of a tall tower each time is not cheap.
std::vector<Camera*>& ActiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  const std::vector<Camera*>& cameras = ActiveCameras();
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { ActiveCameras().push_back(this); }

void Camera::OnDisable() { std::erase(ActiveCameras(), this); }

float Camera::pixelsPerUnit() const {
  float halfHeight = orthographicSize > 0.0f ? orthographicSize : 5.0f;
  return RectLayout::viewport().height / (2.0f * halfHeight);
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  return RectLayout::viewport().center() + (world.xy() - transform().position().xy()) * pixelsPerUnit();
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec2 world = transform().position().xy() + (screen - RectLayout::viewport().center()) / pixelsPerUnit();
  return {world.x, world.y, 0.0f};
}

void Camera::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("orthographicSize", orthographicSize);
  inspector.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
