#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The world camera: orthographic, looking from its object's position. The view is
// 2 × orthographicSize world units tall and fills the same letterboxed viewport as the
// canvas.
class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)

 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // The first active and enabled camera, or null.
  static Camera* main();

  float pixelsPerUnit() const;
  // Screen pixels with the origin at the bottom-left, as Input reports them.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
