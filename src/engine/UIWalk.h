#pragma once

#include <functional>
#include <optional>

#include "engine/Rect.h"
#include "engine/RectLayout.h"

namespace engine {

class GameObject;

// One UI object reached by a walk, with what its ancestors give it.
struct UINode {
  GameObject* object = nullptr;
  RectPlacement placement;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  // The masks around it, in canvas units.
  std::optional<Rect> clip;
};

// Walks a UI tree in drawing order (parents before children, later siblings later),
// carrying layout, group alpha, raycast blocking and masks down the tree.
class UIWalk {
 public:
  // With skipInvisible, subtrees faded to nothing are not visited.
  static void Visit(GameObject& root, bool skipInvisible, const std::function<void(const UINode&)>& visit);
};

}  // namespace engine
