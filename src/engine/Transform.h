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
// its parent. World values are derived through the parent chain when first asked for and
// kept until this object or one above it moves, so a tall still hierarchy costs nothing
// to read.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkMoved();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkMoved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkMoved();
  }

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

  // The object was moved under another parent: every world value below it changes.
  void ParentChanged();

 private:
  // The map from this object's space to the world: x and y through a 2D affine map, z
  // through its own scale and offset, with the world rotation and scale beside it.
  struct World {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    Vec3 offset;
    float scaleZ = 1.0f;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};

    Vec3 Apply(Vec3 p) const {
      return {a * p.x + c * p.y + offset.x, b * p.x + d * p.y + offset.y, offset.z + p.z * scaleZ};
    }
  };

  const Transform* ParentTransform() const;
  const World& world() const;
  // Marks this object and everything under it for recomputing. An object marked already
  // has everything under it marked, so the walk stops there.
  void Invalidate();
  void MarkMoved() {
    if (!worldStale_) Invalidate();
  }

  GameObject& owner_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  mutable World world_;
  mutable bool worldStale_ = true;
};

}  // namespace engine
