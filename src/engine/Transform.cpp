/*
 * Works out world placement from local values and caches it per object. A change marks the object
 * and everything below it stale, and world() rebuilds on the next read, parents first. Setters for
 * world values convert into the parent's space and store local ones.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {
namespace {

// Undoes translation, rotation and scale in that order, the reverse of how they apply. Point (3,2)
// with translation (1,2), 90 degrees and scale 2 gives (2,0), then (0,-2), then (0,-1). An axis
// scaled by 0 gives 0.
Vec3 UndoLocal(Vec3 point, Vec3 translation, float degrees, Vec3 scale) {
  float radians = -degrees * kDegreesToRadians;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  Vec3 moved = point - translation;
  float rotatedX = moved.x * cosine - moved.y * sine;
  float rotatedY = moved.x * sine + moved.y * cosine;
  auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
  return {divide(rotatedX, scale.x), divide(rotatedY, scale.y), divide(moved.z, scale.z)};
}

}  // namespace

const Transform* Transform::ParentTransform() const {
  GameObject* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

void Transform::ParentChanged() {
  // Cleared first, because Invalidate returns early on an object already marked.
  worldStale_ = false;
  Invalidate();
}

void Transform::Invalidate() {
  if (worldStale_) return;
  worldStale_ = true;
  for (const auto& child : owner_.children()) child->transform().Invalidate();
}

const Transform::World& Transform::world() const {
  if (!worldStale_) return world_;
  float radians = localRotation_ * kDegreesToRadians;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  World local;
  local.a = localScale_.x * cosine;
  local.b = localScale_.x * sine;
  local.c = -localScale_.y * sine;
  local.d = localScale_.y * cosine;
  local.offset = localPosition_;
  local.scaleZ = localScale_.z;
  local.rotation = localRotation_;
  local.scale = localScale_;
  const Transform* parent = ParentTransform();
  if (!parent) {
    world_ = local;
  } else {
    // The parent is refreshed before this object is unmarked. A fresh object under a stale parent
    // would be missed by the next Invalidate, which stops at stale ones.
    const World& above = parent->world();
    world_.a = above.a * local.a + above.c * local.b;
    world_.b = above.b * local.a + above.d * local.b;
    world_.c = above.a * local.c + above.c * local.d;
    world_.d = above.b * local.c + above.d * local.d;
    world_.offset = above.Apply(local.offset);
    world_.scaleZ = above.scaleZ * local.scaleZ;
    world_.rotation = above.rotation + local.rotation;
    world_.scale = {above.scale.x * local.scale.x, above.scale.y * local.scale.y, above.scale.z * local.scale.z};
  }
  worldStale_ = false;
  return world_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const { return world().Apply(localPoint); }

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
  const Transform* parent = ParentTransform();
  Vec3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
  return UndoLocal(inParent, localPosition_, localRotation_, localScale_);
}

Vec3 Transform::position() const { return world().offset; }

void Transform::SetPosition(Vec3 position) {
  const Transform* parent = ParentTransform();
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

float Transform::rotation() const { return world().rotation; }

void Transform::SetRotation(float degrees) {
  const Transform* parent = ParentTransform();
  // Under a parent turned 30 degrees, a world rotation of 90 is stored as 60.
  SetLocalRotation(parent ? degrees - parent->rotation() : degrees);
}

Vec3 Transform::lossyScale() const { return world().scale; }

}  // namespace engine
