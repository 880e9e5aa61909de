/*
 * Puts the run's pieces into the scene and keeps the controller's shared counters in step with
 * them. SpawnBlock serves ordinary play directly. A challenge piece goes from SpawnChallengeBlock
 * into a coroutine that waits, creates a block or a flight of crows, and asks the controller for
 * the next piece, so the timetable advances by each piece calling for its successor. Heights are
 * taken from the controller's block list, and drawing order from its blockOrder.
 */
#include "run/Spawner.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "run/Block.h"
#include "run/ChallengeRules.h"
#include "run/Character.h"
#include "run/CrowFlights.h"
#include "run/GameController.h"

void Spawner::Start() { gameController = GameController::Instance.get(); }

// Looks the controller up again whenever the stored reference is empty, so a call made before
// Start, or before the controller exists, does not leave the spawner without one for good.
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
  // The new block starts one step above the last one. With moveDownRange 1.0 and the last block at
  // y 4.0, it starts at 5.0 in classic mode and at 5.05 otherwise. With no last block it keeps the
  // spawn point's own height.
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
    // A tofu skin found during this run is worn at once, ahead of the skin saved in the player's
    // data. A reward of another type leaves the saved skin in place.
    const std::optional<ItemData>& found = controller->skinReward;
    bool foundSkin = found && found->type == ItemType::TofuSkin;
    block->anim->SetSkin(foundSkin ? found->name : controller->dataManager->playerData.TOFU_SKIN);
  }
  // The exact comparison holds because x was copied unchanged from one of the two points; only y
  // was altered above.
  bool isLeft = position.x == spawnPoint1->transform().position().x;
  block->Init(goalPoint->transform(), isLeft, rocketBuff);
  // If this block is drawn at order 5, the next one gets 6 and the character is given 7, which
  // keeps the character's order above both.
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

// ---------------------------------------------------------------- challenge pieces

void Spawner::SpawnChallengeBlock(int challengeType, int type, bool left, float slideTime) {
  StartCoroutine(ChallengePiece(challengeType, type, left, slideTime));
}

// The arguments are taken by value because they must outlive the wait. The reference to the level
// is used only before it.
engine::Routine Spawner::ChallengePiece(int challengeType, int type, bool left, float slideTime) {
  GameController* controller = Controller();
  if (!controller || !controller->challengeData) co_return;
  const ChallengeData& level = *controller->challengeData;
  auto index = static_cast<std::size_t>(controller->challengeBlockIndex);
  // A piece beyond the end of the start times comes without a wait.
  float wait = index < level.startTime.size() ? level.startTime[index] : 0.0f;
  co_await engine::WaitForSeconds{wait};
  // The controller may have gone away during the wait, so the earlier pointer is not reused.
  controller = Controller();
  if (!controller) co_return;
  CreateChallengePiece(challengeType, type, left, slideTime);
  // Both steps run even when no piece was created, so a missing template does not stop the
  // timetable.
  controller->blockOrder += 1;
  controller->SpawnNextBlock();
}

// Relies on ChallengePiece having checked the controller. The piece's index is read here, before
// SpawnNextBlock is called for the next one.
void Spawner::CreateChallengePiece(int challengeType, int type, bool left, float slideTime) {
  GameController* controller = Controller();
  if (!spawnPoint1 || !spawnPoint2 || !goalPoint) return;
  int index = controller->challengeBlockIndex;
  // In modes with flying creatures, a type other than 0 means crows; type 0 is still a plain block
  // to land on.
  if (type != 0 && challenge_rules::FliesCreatures(challengeType)) {
    SpawnCrow(left, type, slideTime, index, challengeType == challenge_rules::kOcean);
    return;
  }
  const engine::PrefabPtr& prefab = PieceTemplate(challengeType, type);
  if (!prefab) return;
  engine::Vec3 position{(left ? spawnPoint1 : spawnPoint2)->transform().position().x,
                        TopPlainBlockY() + controller->moveDownRange, 0.0f};
  engine::GameObject* created = CreateAt(*prefab, position);
  Block* block = created->GetComponent<Block>();
  if (!block) return;
  if (auto* renderer = created->GetComponentInChildren<engine::Renderer>(true)) {
    renderer->sortingOrder = controller->blockOrder;
  }
  block->InitChallenge(goalPoint->transform(), slideTime, left, index);
  // Only plain pieces take the mode's skin; special ones keep the look of their template.
  if (type == 0 && block->anim) block->anim->SetSkin(challenge_rules::BlockSkinOf(challengeType));
}

// Space's special piece is a plain block that keeps the template's own skin.
const engine::PrefabPtr& Spawner::PieceTemplate(int challengeType, int type) const {
  if (type == 0 || challengeType == challenge_rules::kSpace) return blockPrefab;
  if (challengeType == challenge_rules::kGhost) return ghostBlockPrefab;
  // Any type other than 1 or 2 gets the third spike block.
  if (challengeType == challenge_rules::kSpike) return type == 1 ? spikeBlock1 : type == 2 ? spikeBlock2 : spikeBlock3;
  // Static because the function returns a reference, which must stay valid after the call. The
  // caller sees an empty template and creates nothing.
  static const engine::PrefabPtr none;
  return none;
}

// Searches from the newest entry down and skips crows, which share the list but are not part of
// the tower. With no plain block it answers one step below the goal: for a goal at 2.0 and a step
// of 0.5 it gives 1.5, and the caller's added step puts the first block at 2.0. The stored
// controller is read directly, so Controller() must have run before.
float Spawner::TopPlainBlockY() const {
  const GameController* controller = gameController.get();
  for (auto it = controller->blocks.rbegin(); it != controller->blocks.rend(); ++it) {
    if (*it && !(*it)->isCrow) return (*it)->transform().position().y;
  }
  return goalPoint->transform().position().y - controller->moveDownRange;
}

void Spawner::SpawnCrow(bool left, int type, float time, int index, bool ocean) {
  GameController* controller = Controller();
  if (!controller || !crowPrefab || !spawnPoint1 || !spawnPoint2) return;
  CrowCourse course;
  course.entryPoint = (left ? spawnPoint1 : spawnPoint2)->transform().position();
  course.otherPoint = (left ? spawnPoint2 : spawnPoint1)->transform().position();
  course.enteringLeft = left;
  course.topBlockY = TopPlainBlockY();
  course.step = controller->moveDownRange;
  for (const CrowFlight& flight : PlanCrowFlights(type, course)) {
    // A flight without delay is launched within this call, so its crow is in the block list when
    // SpawnCrow returns.
    if (flight.delay <= 0.0f) {
      LaunchCrow(flight, time, index, ocean);
      continue;
    }
    // The delayed call may come after the spawner is destroyed, so it holds a reference it can
    // test instead of a bare pointer.
    engine::Ref<Spawner> self(this);
    engine::tween::DelayedCall(flight.delay,
                               [self, flight, time, index, ocean] {
                                 if (self) self->LaunchCrow(flight, time, index, ocean);
                               })
        .SetUpdate(true)
        .SetTarget(this);
  }
}

void Spawner::LaunchCrow(const CrowFlight& flight, float time, int index, bool ocean) {
  GameController* controller = Controller();
  // Checked again because the run may have ended while the flight was pending; such a crow is
  // dropped.
  if (!controller || !controller->started) return;
  engine::GameObject* created = CreateAt(*crowPrefab, flight.from);
  Block* crow = created->GetComponent<Block>();
  if (!crow) return;
  crow->isCrow = true;
  crow->index = index;
  if (flight.mirrored) {
    engine::Vec3 own = transform().localScale();
    created->transform().SetLocalScale({-own.x, own.y, own.z});
  }
  if (flight.choosesLook) {
    // The template must keep its sea look as child 0 and its air look as child 1.
    if (engine::GameObject* sea = created->GetChild(0)) sea->SetActive(ocean);
    if (engine::GameObject* air = created->GetChild(1)) air->SetActive(!ocean);
  }
  controller->blocks.emplace_back(crow);
  // The crow is switched off at the end of its flight, not destroyed, so its entry in the block
  // list stays. The reference covers a crow that was destroyed on the way.
  engine::Ref<engine::GameObject> flown(created);
  engine::tween::Move(created->transform(), flight.to, time).SetEase(engine::Ease::Linear).OnComplete([flown] {
    if (flown) flown->SetActive(false);
  });
}
