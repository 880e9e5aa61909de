#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

// Flat geometry: points in the owning object's space and the triangles over them, three
// indices each.
struct Mesh {
  std::vector<engine::Vec2> vertices;
  std::vector<int> indices;
};

// Holds the mesh an object shows.
class MeshFilter : public engine::Component {
  ENGINE_COMPONENT(MeshFilter, engine::Component)

 public:
  std::shared_ptr<Mesh> sharedMesh;
};
