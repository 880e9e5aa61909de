#pragma once

// Implemented by a component that must reset itself each time a pool hands its object out.
class ISpawnable {
 public:
  virtual ~ISpawnable() = default;
  virtual void OnSpawn() = 0;
};
