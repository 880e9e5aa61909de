#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {
namespace {

Vec3 ApplyLocal(Vec3 point, Vec3 translation, float degrees, Vec3 scale) {
  float radians = degrees * kDegreesToRadians;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  float scaledX = point.x * scale.x;
  float scaledY = point.y * scale.y;
  return {translation.x + scaledX * cosine - scaledY * sine, translation.y + scaledX * sine + scaledY * cosine,
          translation.z + point.z * scale.z};
}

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

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
  Vec3 point = ApplyLocal(localPoint, localPosition_, localRotation_, localScale_);
  const Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(point) : point;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
  const Transform* parent = ParentTransform();
  Vec3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
  return UndoLocal(inParent, localPosition_, localRotation_, localScale_);
}

Vec3 Transform::position() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
  const Transform* parent = ParentTransform();
  localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
}

float Transform::rotation() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  const Transform* parent = ParentTransform();
  localRotation_ = parent ? degrees - parent->rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
  const Transform* parent = ParentTransform();
  if (!parent) return localScale_;
  Vec3 parentScale = parent->lossyScale();
  return {parentScale.x * localScale_.x, parentScale.y * localScale_.y, parentScale.z * localScale_.z};
}

}  // namespace engine
