/*
 * Walks the persistent scene, then the active one, and splits what it finds into world renderers
 * and UI roots, each sorted ascending. The lists hold raw pointers, so Collect must run again once
 * objects may have been destroyed.
 */
#include "engine/DrawList.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectLayout.h"
#include "engine/Renderer.h"

namespace engine {

void DrawList::Collect() {
  world_.clear();
  roots_.clear();
  uiRoots_.clear();
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.persistentScene(), &engine.activeScene()}) {
    for (GameObject* root : scene->rootObjects()) Walk(*root);
  }
  // Stable sorting leaves ties in walk order, so a parent's renderer stays ahead of its
  // children's.
  std::stable_sort(world_.begin(), world_.end(), [](const Renderer* left, const Renderer* right) {
    if (left->sortingLayer != right->sortingLayer) return left->sortingLayer < right->sortingLayer;
    return left->sortingOrder < right->sortingOrder;
  });
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const UIRoot& left, const UIRoot& right) { return left.sortingOrder < right.sortingOrder; });
  for (const UIRoot& root : roots_) uiRoots_.push_back(root.object);
}

void DrawList::Walk(GameObject& object) {
  if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
  if (object.transform().isRect && RectLayout::StartsCanvas(object)) {
    Canvas* canvas = object.GetComponent<Canvas>();
    roots_.push_back({&object, canvas ? canvas->sortingOrder : 0});
    // The walk stops at a canvas: renderers below it do not join the world list, nor do nested
    // canvases become roots.
    return;
  }
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* renderer = dynamic_cast<Renderer*>(component.get())) world_.push_back(renderer);
  }
  for (std::size_t index = 0; index < object.childCount(); ++index) Walk(*object.GetChild(index));
}

}  // namespace engine
