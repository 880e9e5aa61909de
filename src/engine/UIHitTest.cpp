/*
 * Collects the graphics under a canvas point by walking the UI roots in drawing order and testing
 * the ancestors' masks and the object's own rectangle.
 */
#include "engine/UIHitTest.h"

#include <algorithm>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectLayout.h"
#include "engine/UIWalk.h"

namespace engine {

std::vector<Graphic*> UIHitTest::RaycastAll(Vec2 canvasPoint) {
  DrawList list;
  list.Collect();
  std::vector<Graphic*> hits;
  for (GameObject* root : list.uiRoots()) {
    // False keeps fully faded objects in the walk, so they can still be hit.
    UIWalk::Visit(*root, false, [&](const UINode& node) {
      if (!node.blocksRaycasts) return;
      if (node.clip && !node.clip->Contains(canvasPoint)) return;
      if (!node.placement.canvasRect().Contains(canvasPoint)) return;
      for (Graphic* graphic : node.object->GetComponents<Graphic>()) {
        if (graphic->enabled() && graphic->raycastTarget) hits.push_back(graphic);
      }
    });
  }
  // Hits gathered as panel, button, label become label, button, panel, so the front one is drawn
  // last.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UIHitTest::Raycast(Vec2 canvasPoint) {
  std::vector<Graphic*> hits = RaycastAll(canvasPoint);
  return hits.empty() ? nullptr : hits.front();
}

Graphic* UIHitTest::RaycastScreen(Vec2 screenPoint) { return Raycast(RectLayout::CanvasPointFromScreen(screenPoint)); }

}  // namespace engine
