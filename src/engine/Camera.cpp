#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Transform.h"

namespace engine {

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Camera* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject& object) {
    if (found || !object.activeInHierarchy()) return;
    for (Camera* camera : object.GetComponents<Camera>()) {
      if (camera->enabled()) {
        found = camera;
        return;
      }
    }
  });
  return found;
}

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
