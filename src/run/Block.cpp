/*
 * Slides a block to the tower's axis with a tween and settles how that slide ends. Init or
 * InitChallenge starts the tween held in tw; it either completes, which sets isCentered, or
 * StopSliding cuts it short on contact, which leaves isCentered false. Character later grades the
 * landing by that flag, so the two endings must stay distinct. The animation methods go through
 * Play to whatever anim points at, and a buff rolled in Init may have switched it from the normal
 * skeleton to the buff's own.
 */
#include "run/Block.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody2D.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transform.h"
#include "run/Character.h"
#include "run/FoundItems.h"
#include "run/GameController.h"
#include "ui/UIController.h"

namespace {

constexpr float kStickPullDistance = 20.0f;
constexpr float kStickPullSeconds = 1.0f;
constexpr float kRocketSlideSeconds = 0.2f;

// Gives null for an unset display, so callers may pass a skin that was not assigned.
engine::SkeletonAnimation* AnimationOf(engine::GameObject* display) {
  return display ? display->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr;
}

}  // namespace

// References that are already assigned are kept; a lookup only fills the missing ones.
void Block::Awake() {
  if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!anim) anim = AnimationOf(normalSkin.get());
}

void Block::Init(engine::Transform& goal, bool isLeft, bool rocketBuff) {
  GameController* controller = GameController::Instance.get();
  float duration = controller ? engine::Random::Range(controller->minSlideTime, controller->maxSlideTime) : 1.0f;
  if (rocketBuff) {
    // A neutralized block ignores collisions in OnCollisionEnter2D, so contact does not cut the
    // short slide, and Character::Land treats it as already graded.
    neutralized = true;
    duration = kRocketSlideSeconds;
  }
  spawnPoint = &goal.gameObject();
  ShowStickAndFace(isLeft);
  // While the capybara holds a shield no buff is rolled at all, neither shield, rocket nor found
  // item.
  bool shielded = controller && controller->character && controller->character->shielded;
  if (controller && controller->classicMode && !shielded) RollBuff();
  if (isShieldBuff || isRocketBuff || isSkinReward) {
    if (normalSkin) normalSkin->SetActive(false);
  }
  if (controller) controller->blocks.emplace_back(this);
  engine::Ref<Block> self(this);
  tw = engine::tween::MoveX(this, goal.position().x, duration).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (!self) return;
    // Set only by a finished slide. GradeLanding takes it as the sole sign of a perfect landing,
    // whatever the distance between block and capybara.
    self->isCentered = true;
    self->FinishMove();
    self->FkTheSticks();
    self->MakeDynamic();
  });
}

void Block::ShowStickAndFace(bool isLeft) {
  fromLeft = isLeft;
  if (isLeft) {
    if (stickLeft) stickLeft->SetActive(true);
    engine::Vec3 scale = transform().localScale();
    // Negating x mirrors the block, so a second call for the same block would turn it back.
    transform().SetLocalScale({-scale.x, scale.y, scale.z});
  } else if (stickRight) {
    stickRight->SetActive(true);
  }
}

void Block::InitChallenge(engine::Transform& goal, float time, bool isLeft, int index) {
  this->index = index;
  spawnPoint = &goal.gameObject();
  ShowStickAndFace(isLeft);
  if (GameController* controller = GameController::Instance.get()) controller->blocks.emplace_back(this);
  engine::Ref<Block> self(this);
  // Unlike Init, completion leaves the body type alone: a challenge piece that reaches the axis
  // turns dynamic only through a later StopSliding.
  tw = engine::tween::MoveX(this, goal.position().x, time).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (!self) return;
    self->isCentered = true;
    self->FinishMove();
    self->FkTheSticks();
  });
}

// Each test draws a new number, so later chances apply only to what is left: with uniform draws a
// rocket comes at 0.98 * 0.02, about 2%, and the skin branch at 0.98 * 0.98 * 0.1, about 9.6%.
void Block::RollBuff() {
  if (engine::Random::Value() <= shieldChance) {
    UseBuffDisplay(shieldSkin.get(), isShieldBuff);
  } else if (engine::Random::Value() <= rocketChance) {
    UseBuffDisplay(rocketSkin.get(), isRocketBuff);
  } else if (engine::Random::Value() <= skinChance) {
    GameController* controller = GameController::Instance.get();
    DataManager* data = DataManager::Instance();
    // One item is tried on at a time, and only if one is eligible; otherwise the block stays
    // plain.
    if (controller && !controller->skinReward && data && !EligibleFoundItems(*data).empty()) {
      UseBuffDisplay(rewardSkin.get(), isSkinReward);
    }
  }
}

void Block::UseBuffDisplay(engine::GameObject* display, bool& flag) {
  // The flag is set before the null check, so the buff counts even when no display is assigned.
  // The draw order is read before anim is replaced below.
  flag = true;
  int order = anim ? anim->sortingOrder : 0;
  if (!display) return;
  display->SetActive(true);
  if (engine::SkeletonAnimation* buffAnimation = AnimationOf(display)) {
    buffAnimation->sortingOrder = order;
    anim = buffAnimation;
  }
  if (normalSkin) normalSkin->SetActive(false);
}

void Block::OnCollisionEnter2D(const engine::Collision2D&) {
  GameController* controller = GameController::Instance.get();
  if (!controller || !controller->started || neutralized) return;
  StopSliding();
}

void Block::StopSliding() {
  // Reached both from the block's own collision and from Character::Land for the same contact; the
  // flag lets only the first call act, so the ice cream is reported once.
  if (slideStopped_) return;
  slideStopped_ = true;
  FkTheSticks();
  // Ends the slide before its completion callback can mark the block as centered.
  tw.Kill();
  if (iceCreamIcon && iceCreamIcon->activeSelf()) {
    iceCreamIcon->SetActive(false);
    UIController* ui = UIController::Instance();
    if (ui && ui->house.iceCreamGained) ui->house.iceCreamGained(gameObject());
  }
  MakeDynamic();
}

void Block::MakeDynamic() {
  if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void Block::SetHidden(bool hidden) {
  hidden_ = hidden;
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    renderer->SetEnabled(!hidden);
  }
}

// Sends the sticks 20 units to either side of the block within a second, then deactivates them. A
// block that reaches the axis and is then landed on comes here twice, first from the slide's end
// and then from StopSliding.
void Block::FkTheSticks() {
  float x = transform().position().x;
  if (stickLeft) engine::tween::MoveX(stickLeft.get(), x - kStickPullDistance, kStickPullSeconds);
  if (stickRight) engine::tween::MoveX(stickRight.get(), x + kStickPullDistance, kStickPullSeconds);
  engine::Ref<engine::GameObject> left = stickLeft;
  engine::Ref<engine::GameObject> right = stickRight;
  // Holds references to the sticks themselves and checks each one, as either may be gone when the
  // call fires.
  engine::tween::DelayedCall(kStickPullSeconds,
                             [left, right] {
                               if (left) left->SetActive(false);
                               if (right) right->SetActive(false);
                             })
      .SetUpdate(true)
      .SetTarget(this);
}

void Block::Play(const char* animation) {
  if (anim) anim->SetAnimation(0, animation, false);
}

void Block::FinishMove() { Play("stick"); }
void Block::PlaceNormal() { Play("place_normal"); }
void Block::PlaceShaky() { Play("place_shaky"); }
void Block::Hit() { Play("hit"); }
void Block::Combo() { Play("place_combo"); }
void Block::ChainCombo() { Play("tofu_combo"); }

void Block::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("index", index);
  inspector.Field("neutralized", neutralized);
  inspector.Field("isCentered", isCentered);
  inspector.Field("hidden", hidden_);
  inspector.Field("isShieldBuff", isShieldBuff);
  inspector.Field("isRocketBuff", isRocketBuff);
  inspector.Field("isSkinReward", isSkinReward);
  inspector.Field("fromLeft", fromLeft);
  inspector.Field("isCrow", isCrow);
  inspector.Field("active", gameObject()->activeSelf());
  inspector.Field("scaleX", transform().localScale().x);
  inspector.Field("position", transform().position());
  if (rb) {
    inspector.Field("dynamic", rb->bodyType() == engine::RigidbodyType2D::Dynamic);
    inspector.Field("velocity", rb->velocity());
  }
  inspector.Field("stickLeft", stickLeft.get());
  inspector.Field("stickRight", stickRight.get());
}
