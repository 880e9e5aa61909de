#pragma once

#include "engine/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a component hears about a solid contact, seen from its own side.
struct Collision2D {
  GameObject* gameObject = nullptr;       // the other collider's object
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // this side's collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body, nullptr if static
  Rigidbody2D* otherRigidbody = nullptr;  // this side's body, nullptr if static
  Vec2 relativeVelocity;                  // the other's velocity minus this side's, at contact begin
  Vec2 point;                             // the contact point (the middle of two), world units
  Vec2 normal;                            // unit normal from the other collider towards this one
  int contactCount = 0;                   // contact points found at begin (0 on exit)
};

}  // namespace engine
