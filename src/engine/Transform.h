#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

// The placement of a UI object on the canvas: anchors and pivot as fractions of the
// parent's rectangle, the anchored position and size in reference-canvas pixels.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};
};

// Position, rotation (degrees about the view axis) and scale of an object, relative to
// its parent. World values are derived through the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { localPosition_ = position; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }

  Vec3 position() const;
  void SetPosition(Vec3 position);
  float rotation() const;
  void SetRotation(float degrees);
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;

  // UI objects carry a rectangle; isRect tells the layout that this object uses it.
  bool isRect = false;
  RectTransform rect;

  GameObject& gameObject() const { return owner_; }

 private:
  const Transform* ParentTransform() const;

  GameObject& owner_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
