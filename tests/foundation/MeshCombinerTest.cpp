/*
 * Runs a combiner in a real engine on two moved and scaled triangles and checks the single mesh it
 * writes into a target filter. The fixture builds the same scene for each test, and the merge
 * happens during engine.Step, so the tests step first and read the target afterwards. They pin
 * down the merge order, the index offsets, the new mesh object per frame and what is left when a
 * source object is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/MeshCombiner.h"
#include "foundation/MeshFilter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

MeshFilter* MakeTriangle(const char* name, engine::Vec3 position, float scale) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalScale({scale, scale, 1.0f});
  auto* filter = object->AddComponent<MeshFilter>();
  filter->sharedMesh = std::make_shared<Mesh>(Mesh{{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, {0, 1, 2}});
  return filter;
}

class MeshCombinerTest : public ::testing::Test {
 protected:
  MeshCombinerTest() {
    engine::GameObject* combinerObject = engine::GameObject::Create("Combined");
    target = combinerObject->AddComponent<MeshFilter>();
    combiner = combinerObject->AddComponent<MeshCombiner>();
    first = MakeTriangle("First", {10.0f, 0.0f}, 1.0f);
    second = MakeTriangle("Second", {0.0f, 5.0f}, 2.0f);
    combiner->meshFilters = {first, second};
    combiner->meshFilter = target;
  }

  // Declared first so that it is already constructed when the constructor body creates its game
  // objects.
  engine::Engine engine;
  MeshFilter* target = nullptr;
  MeshCombiner* combiner = nullptr;
  MeshFilter* first = nullptr;
  MeshFilter* second = nullptr;
};

TEST_F(MeshCombinerTest, MergesMeshesInListOrderInWorldSpace) {
  engine.Step(kFrame);

  ASSERT_NE(target->sharedMesh, nullptr);
  // The first triangle is only moved. The second is scaled by 2 before its move, so its corner (1,
  // 0) becomes (2, 5) and (0, 1) becomes (0, 7).
  std::vector<engine::Vec2> expectedVertices{{10.0f, 0.0f}, {11.0f, 0.0f}, {10.0f, 1.0f},
                                             {0.0f, 5.0f},  {2.0f, 5.0f},  {0.0f, 7.0f}};
  EXPECT_EQ(target->sharedMesh->vertices, expectedVertices);
  // The second triangle's 0, 1, 2 are shifted by the three vertices that precede them.
  EXPECT_EQ(target->sharedMesh->indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MeshCombinerTest, EveryFrameGivesAFreshMesh) {
  engine.Step(kFrame);
  // Holding this pointer keeps the first mesh alive, so the next one cannot land on the same
  // address and compare equal by chance.
  std::shared_ptr<Mesh> firstFrame = target->sharedMesh;
  engine.Step(kFrame);

  EXPECT_NE(target->sharedMesh, firstFrame);
  EXPECT_EQ(target->sharedMesh->vertices, firstFrame->vertices);
}

TEST_F(MeshCombinerTest, DestroyedHolderAddsNothing) {
  engine::Destroy(first->gameObject());
  engine.Step(kFrame);
  engine.Step(kFrame);

  ASSERT_NE(target->sharedMesh, nullptr);
  EXPECT_EQ(target->sharedMesh->vertices.size(), 3u);
  // With the first triangle gone no offset applies, so the indices start at 0 again.
  EXPECT_EQ(target->sharedMesh->indices, (std::vector<int>{0, 1, 2}));
}

}  // namespace
