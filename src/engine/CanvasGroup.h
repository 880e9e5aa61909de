#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Fades a whole UI subtree together and tells the controls beneath it whether they take
// input. Groups multiply down the hierarchy unless a group ignores its parents.
class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups around an object (its own included) add up to.
  static float AlphaOf(const GameObject& object);
  static bool IsInteractable(const GameObject& object);
  static bool BlocksRaycasts(const GameObject& object);

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
