#include "scenes/ChallengePieces.h"

#include <cmath>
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

using engine::Color;
using engine::GameObject;
using namespace run_tuning;

// Pictures are painted at 100 pixels a world unit.
constexpr int kPixelsPerUnit = 100;
constexpr int kCreatureWidth = 90;
constexpr int kCreatureHeight = 50;
// The creatures' hit area, a little smaller than their pictures.
constexpr engine::Vec2 kCreatureArea{0.8f, 0.4f};
constexpr int kLookOrder = 40;

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

// Facing left, the way it flies when it comes from the right.
Color CrowPixel(int px, int py) {
  float x = static_cast<float>(px), y = static_cast<float>(py);
  if (InEllipse(x, y, 22.0f, 22.0f, 4.0f, 4.0f)) return {1.0f, 1.0f, 1.0f, 1.0f};
  if (x < 14.0f && std::fabs(y - 26.0f) < (14.0f - x) * 0.45f) return {1.0f, 0.65f, 0.1f, 1.0f};
  if (InEllipse(x, y, 44.0f, 28.0f, 30.0f, 15.0f)) return {0.12f, 0.12f, 0.18f, 1.0f};
  if (x > 30.0f && x < 62.0f && y < 28.0f && y > 2.0f + (x - 30.0f) * 0.4f) return {0.2f, 0.2f, 0.3f, 1.0f};
  if (x >= 70.0f && std::fabs(y - 30.0f) < (x - 68.0f) * 0.6f) return {0.12f, 0.12f, 0.18f, 1.0f};
  return Color::Clear();
}

Color FishPixel(int px, int py) {
  float x = static_cast<float>(px), y = static_cast<float>(py);
  if (InEllipse(x, y, 20.0f, 22.0f, 4.0f, 4.0f)) return {0.1f, 0.1f, 0.2f, 1.0f};
  if (InEllipse(x, y, 38.0f, 25.0f, 30.0f, 17.0f)) {
    bool stripe = static_cast<int>(x) / 8 % 2 == 0;
    return stripe ? Color{1.0f, 0.55f, 0.2f, 1.0f} : Color{1.0f, 0.85f, 0.4f, 1.0f};
  }
  if (x >= 64.0f && std::fabs(y - 25.0f) < (x - 62.0f) * 0.8f) return {0.95f, 0.4f, 0.2f, 1.0f};
  return Color::Clear();
}

// A sheet over the block with two dark eyes.
Color GhostPixel(int px, int py) {
  float x = static_cast<float>(px), y = static_cast<float>(py);
  if (InEllipse(x, y, 60.0f, 30.0f, 9.0f, 12.0f) || InEllipse(x, y, 100.0f, 30.0f, 9.0f, 12.0f)) {
    return {0.2f, 0.1f, 0.35f, 0.95f};
  }
  float wave = 6.0f * std::sin(x * 0.2f);
  if (y < 62.0f + wave) return {0.92f, 0.92f, 1.0f, 0.6f};
  return Color::Clear();
}

// Grey teeth pointing up along the picture's bottom edge.
Color SpikePixel(int px, int py, int width, int height) {
  constexpr int kTooth = 20;
  float along = static_cast<float>(px % kTooth) - kTooth * 0.5f;
  float tip = static_cast<float>(height) * (1.0f - std::fabs(along) / (kTooth * 0.5f));
  (void)width;
  if (static_cast<float>(height - py) <= tip) return {0.72f, 0.78f, 0.85f, 1.0f};
  return Color::Clear();
}

engine::Sprite Painted(const std::string& name, int width, int height, const std::function<Color(int, int)>& painter) {
  return engine::Sprite::Paint(name, width, height, painter, static_cast<float>(kPixelsPerUnit));
}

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
  static const engine::Sprite fish = Painted("sea creature", kCreatureWidth, kCreatureHeight, FishPixel);
  static const engine::Sprite crow = Painted("crow", kCreatureWidth, kCreatureHeight, CrowPixel);
  AddLook(root, "SeaCreature", fish, {}, 0.0f, false);
  AddLook(root, "Crow", crow, {}, 0.0f, true);
  auto* area = root.AddComponent<engine::BoxCollider2D>();
  area->SetSize(kCreatureArea);
  area->SetIsTrigger(true);
  root.AddComponent<Block>();
}

void BuildGhost(GameObject& root, const std::function<void(GameObject&)>& buildBlock) {
  static const engine::Sprite sheet = Painted("ghost", 160, 72, GhostPixel);
  buildBlock(root);
  AddLook(root, "Ghost", sheet, {0.0f, 0.02f, 0.0f}, 0.0f, true);
}

// Spike block 1 bristles on its top, 2 on its underside, 3 on both.
void BuildSpikes(GameObject& root, const std::function<void(GameObject&)>& buildBlock, bool top, bool bottom) {
  static const engine::Sprite teeth =
      Painted("spikes", 160, 22, [](int x, int y) { return SpikePixel(x, y, 160, 22); });
  buildBlock(root);
  float edge = kStep * 0.5f + 0.11f;
  if (top) AddLook(root, "SpikesTop", teeth, {0.0f, edge, 0.0f}, 0.0f, true);
  if (bottom) AddLook(root, "SpikesBottom", teeth, {0.0f, -edge, 0.0f}, 180.0f, true);
}

engine::PrefabPtr Template(const std::string& name, std::function<void(GameObject&)> build) {
  return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
}

}  // namespace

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
