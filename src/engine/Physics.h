#pragma once

namespace engine {

// The 2D physics world of the engine.
class PhysicsWorld {
 public:
  void Step(float seconds);
  // Hands the contacts collected during the last step to both objects' components.
  void DeliverContacts();
};

}  // namespace engine
