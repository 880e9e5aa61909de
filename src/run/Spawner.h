#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Block;
class GameController;
struct CrowFlight;

// Creates the sliding blocks, coin bags and the high-score line at fixed points of the
// scene, as children of the tower container so they move down with it. In a challenge run
// it also plays the level's timetable, one pending piece at a time.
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
  engine::PrefabPtr ghostBlockPrefab;
  engine::PrefabPtr crowPrefab;
  engine::PrefabPtr spikeBlock1;
  engine::PrefabPtr spikeBlock2;
  engine::PrefabPtr spikeBlock3;
  engine::Ref<GameController> gameController;
  // Coin bags this spawner has created.
  int coinBagsSpawned = 0;

  void SpawnBlock(bool rocketBuff);
  void SpawnGoldBag();
  engine::Transform* SpawnHighScoreLine();
  // Schedules the controller's current challenge piece: it comes after its start time.
  void SpawnChallengeBlock(int challengeType, int type, bool left, float slideTime);
  void SpawnCrow(bool left, int type, float time, int index, bool ocean);

  // How much higher above the last block a gravity block starts than a classic one.
  static constexpr float kGravitySpawnExtra = 0.05f;

  void Start() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  GameController* Controller();
  engine::GameObject* CreateAt(const engine::Prefab& prefab, engine::Vec3 position);
  engine::Routine ChallengePiece(int challengeType, int type, bool left, float slideTime);
  void CreateChallengePiece(int challengeType, int type, bool left, float slideTime);
  const engine::PrefabPtr& PieceTemplate(int challengeType, int type) const;
  float TopPlainBlockY() const;
  void LaunchCrow(const CrowFlight& flight, float time, int index, bool ocean);
};
