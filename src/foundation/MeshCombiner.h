#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class MeshFilter;

// Merges the meshes of several holders, placed in world space, into one mesh every frame.
class MeshCombiner : public engine::Component {
  ENGINE_COMPONENT(MeshCombiner, engine::Component)

 public:
  std::vector<engine::Ref<MeshFilter>> meshFilters;
  engine::Ref<MeshFilter> meshFilter;

  void Update() override;
  void CombineMeshes();
};
