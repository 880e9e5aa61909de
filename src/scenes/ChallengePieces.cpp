/*
 * Fills the spawner's five prefab slots with named build functions, each of which dresses a bare
 * root object when it is run. The ghost and spike pieces run the shared buildBlock on the root
 * first and then hang their pictures on it as children. The flying creature skips buildBlock and
 * gets its own Block and trigger box instead.
 */
#include "scenes/ChallengePieces.h"

#include <string>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/Spawner.h"
#include "scenes/RunTuning.h"

namespace {

using engine::GameObject;
using namespace run_tuning;

// The creatures' hit area, a little smaller than their pictures.
constexpr engine::Vec2 kCreatureArea{0.8f, 0.4f};
constexpr int kLookOrder = 40;

// The pieces' pictures come from the asset generator ("Challenge/<name>"), at 100 pixels a
// world unit like every loaded picture.
engine::Sprite Picture(const std::string& name) { return engine::Sprite::Load("Challenge/" + name); }

// The look is a child of the piece, so its position and rotation are relative to the piece and
// follow it.
void AddLook(GameObject& parent, const std::string& name, engine::Sprite sprite, engine::Vec3 at, float rotation,
             bool active) {
  GameObject* look = GameObject::Create(name, &parent);
  look->transform().SetLocalPosition(at);
  look->transform().SetLocalRotation(rotation);
  auto* renderer = look->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = kLookOrder;
  look->SetActive(active);
}

void BuildCreature(GameObject& root) {
  engine::Sprite fish = Picture("sea_creature");
  engine::Sprite crow = Picture("crow");
  // The sea creature must stay the first look and the crow the second. Just the crow starts
  // active, so the two pictures, which share one spot, don't overlap.
  AddLook(root, "SeaCreature", fish, {}, 0.0f, false);
  AddLook(root, "Crow", crow, {}, 0.0f, true);
  auto* area = root.AddComponent<engine::BoxCollider2D>();
  area->SetSize(kCreatureArea);
  area->SetIsTrigger(true);
  root.AddComponent<Block>();
}

void BuildGhost(GameObject& root, const std::function<void(GameObject&)>& buildBlock) {
  engine::Sprite sheet = Picture("ghost");
  buildBlock(root);
  AddLook(root, "Ghost", sheet, {0.0f, 0.02f, 0.0f}, 0.0f, true);
}

// Spike block 1 bristles on its top, 2 on its underside, 3 on both.
void BuildSpikes(GameObject& root, const std::function<void(GameObject&)>& buildBlock, bool top, bool bottom) {
  engine::Sprite teeth = Picture("spikes");
  buildBlock(root);
  // Half a step reaches the block's edge, and 0.11 more moves the centre of the teeth outside it.
  // With a step of 0.7 that is 0.35 + 0.11 = 0.46.
  float edge = kStep * 0.5f + 0.11f;
  if (top) AddLook(root, "SpikesTop", teeth, {0.0f, edge, 0.0f}, 0.0f, true);
  // The same picture serves the underside, turned half round so that its teeth point down.
  if (bottom) AddLook(root, "SpikesBottom", teeth, {0.0f, -edge, 0.0f}, 180.0f, true);
}

engine::PrefabPtr Template(const std::string& name, std::function<void(GameObject&)> build) {
  return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
}

}  // namespace

// The lambdas capture buildBlock by value, because the templates are kept in the spawner and may
// run long after this call's reference has ended.
void BuildChallengeTemplates(Spawner& spawner, const std::function<void(GameObject&)>& buildBlock) {
  spawner.crowPrefab = Template("Crow", BuildCreature);
  spawner.ghostBlockPrefab = Template("GhostBlock", [buildBlock](GameObject& root) { BuildGhost(root, buildBlock); });
  spawner.spikeBlock1 =
      Template("SpikeBlock1", [buildBlock](GameObject& root) { BuildSpikes(root, buildBlock, true, false); });
  spawner.spikeBlock2 =
      Template("SpikeBlock2", [buildBlock](GameObject& root) { BuildSpikes(root, buildBlock, false, true); });
  spawner.spikeBlock3 =
      Template("SpikeBlock3", [buildBlock](GameObject& root) { BuildSpikes(root, buildBlock, true, true); });
}
