#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class GameController;

// Creates the sliding blocks, coin bags and the high-score line at fixed points of the
// scene, as children of the tower container so they move down with it.
class Spawner : public engine::Component {
  ENGINE_COMPONENT(Spawner, engine::Component)

 public:
  engine::Ref<engine::GameObject> spawnPoint1;  // the left one
  engine::Ref<engine::GameObject> spawnPoint2;
  engine::Ref<engine::GameObject> goalPoint;
  engine::Ref<engine::GameObject> coinBagPoint;
  engine::PrefabPtr highScoreLine;
  engine::PrefabPtr blockPrefab;
  engine::PrefabPtr gravityBlockPrefab;
  engine::PrefabPtr coinBagPrefab;
  engine::Ref<GameController> gameController;
  // Coin bags this spawner has created.
  int coinBagsSpawned = 0;

  void SpawnBlock(bool rocketBuff);
  void SpawnGoldBag();
  engine::Transform* SpawnHighScoreLine();

  // How much higher above the last block a gravity block starts than a classic one.
  static constexpr float kGravitySpawnExtra = 0.05f;

  void Start() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  GameController* Controller();
  engine::GameObject* CreateAt(const engine::Prefab& prefab, engine::Vec3 position);
};
