/*
 * Joins the meshes of the listed holders into one new world-space mesh, every frame or on a direct
 * call, and gives it to the target holder.
 */
#include "foundation/MeshCombiner.h"

#include <memory>

#include "engine/Transform.h"
#include "foundation/MeshFilter.h"

namespace {

void AppendInWorldSpace(Mesh& combined, const Mesh& part, const engine::Transform& placement) {
  int firstIndex = static_cast<int>(combined.vertices.size());
  for (engine::Vec2 vertex : part.vertices) combined.vertices.push_back(placement.TransformPoint(vertex).xy());
  // A part's indices count from its own first vertex, so they shift by what is already there:
  // after a part of 4 vertices, the next one's 0, 1, 2 become 4, 5, 6.
  for (int index : part.indices) combined.indices.push_back(firstIndex + index);
}

}  // namespace

void MeshCombiner::Update() { CombineMeshes(); }

void MeshCombiner::CombineMeshes() {
  auto combined = std::make_shared<Mesh>();
  for (const engine::Ref<MeshFilter>& part : meshFilters) {
    // A holder removed from the scene, or one still without a mesh, adds nothing.
    if (!part || !part->sharedMesh) continue;
    AppendInWorldSpace(*combined, *part->sharedMesh, part->transform());
  }
  // Replaces the pointer, not the old mesh's contents, so anyone still sharing the old mesh keeps
  // it unchanged. If every part was skipped, the target gets an empty mesh.
  if (meshFilter) meshFilter->sharedMesh = std::move(combined);
}
