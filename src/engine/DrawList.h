#pragma once

#include <vector>

namespace engine {

class GameObject;
class Renderer;

// What a frame draws, in order: the world renderers sorted by layer, order and hierarchy,
// and the roots of the UI trees sorted by their canvas order. Rebuilt every frame.
class DrawList {
 public:
  void Collect();

  const std::vector<Renderer*>& world() const { return world_; }
  const std::vector<GameObject*>& uiRoots() const { return uiRoots_; }

 private:
  void Walk(GameObject& object);

  struct UIRoot {
    GameObject* object;
    int sortingOrder;
  };

  std::vector<Renderer*> world_;
  std::vector<UIRoot> roots_;
  std::vector<GameObject*> uiRoots_;
};

}  // namespace engine
