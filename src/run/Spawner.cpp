#include "run/Spawner.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/Character.h"
#include "run/GameController.h"

void Spawner::Start() { gameController = GameController::Instance.get(); }

GameController* Spawner::Controller() {
  if (!gameController) gameController = GameController::Instance.get();
  return gameController.get();
}

engine::GameObject* Spawner::CreateAt(const engine::Prefab& prefab, engine::Vec3 position) {
  GameController* controller = Controller();
  engine::GameObject* parent = controller ? controller->blockParent.get() : nullptr;
  engine::GameObject* created = engine::Instantiate(prefab, parent);
  created->transform().SetPosition(position);
  created->transform().SetRotation(0.0f);
  return created;
}

void Spawner::SpawnBlock(bool rocketBuff) {
  GameController* controller = Controller();
  if (!controller || !controller->started || !spawnPoint1 || !spawnPoint2 || !goalPoint) return;
  engine::GameObject* point = engine::Random::Range(0, 2) == 1 ? spawnPoint2.get() : spawnPoint1.get();
  engine::Vec3 position = point->transform().position();
  if (!controller->blocks.empty() && controller->blocks.back()) {
    float step = controller->moveDownRange + (controller->classicMode ? 0.0f : kGravitySpawnExtra);
    position.y = controller->blocks.back()->transform().position().y + step;
  }
  bool gravity = !controller->classicMode && !controller->IsChallengeRun();
  const engine::PrefabPtr& prefab = gravity ? gravityBlockPrefab : blockPrefab;
  if (!prefab) return;
  engine::GameObject* created = CreateAt(*prefab, position);
  Block* block = created->GetComponent<Block>();
  if (!block) return;
  if (auto* renderer = created->GetComponentInChildren<engine::Renderer>(true)) {
    renderer->sortingOrder = controller->blockOrder;
  }
  if (block->anim) {
    const std::optional<ItemData>& found = controller->skinReward;
    bool foundSkin = found && found->type == ItemType::TofuSkin;
    block->anim->SetSkin(foundSkin ? found->name : controller->dataManager->playerData.TOFU_SKIN);
  }
  bool isLeft = position.x == spawnPoint1->transform().position().x;
  block->Init(goalPoint->transform(), isLeft, rocketBuff);
  int order = controller->blockOrder;
  controller->blockOrder += 1;
  if (controller->character) controller->character->SetBodyOrder(order + 2);
}

void Spawner::SpawnGoldBag() {
  if (!coinBagPrefab || !coinBagPoint) return;
  CreateAt(*coinBagPrefab, coinBagPoint->transform().position());
  ++coinBagsSpawned;
}

engine::Transform* Spawner::SpawnHighScoreLine() {
  if (!highScoreLine || !coinBagPoint) return nullptr;
  return &CreateAt(*highScoreLine, coinBagPoint->transform().position())->transform();
}

void Spawner::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("spawnPoint1", spawnPoint1.get());
  inspector.Field("spawnPoint2", spawnPoint2.get());
  inspector.Field("goalPoint", goalPoint.get());
  inspector.Field("coinBagsSpawned", coinBagsSpawned);
}
