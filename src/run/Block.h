#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
class Transform;
}  // namespace engine

// A tofu block: it slides in from one side, pushed by a stick, to the tower's axis, and
// becomes part of the tower once the capybara lands on it.
class Block : public engine::Component {
  ENGINE_COMPONENT(Block, engine::Component)

 public:
  static constexpr float shieldChance = 0.02f;
  static constexpr float rocketChance = 0.02f;
  static constexpr float skinChance = 0.1f;

  int index = -1;
  bool neutralized = false;
  bool isCentered = false;
  bool isShieldBuff = false;
  bool isRocketBuff = false;
  bool isSkinReward = false;
  bool isCrow = false;
  // Set when the block came in from the left (it is drawn mirrored).
  bool fromLeft = false;

  engine::Ref<engine::GameObject> spawnPoint;
  engine::Ref<engine::GameObject> normalSkin;
  engine::Ref<engine::GameObject> shieldSkin;
  engine::Ref<engine::GameObject> rocketSkin;
  engine::Ref<engine::GameObject> rewardSkin;
  engine::Ref<engine::GameObject> stickLeft;
  engine::Ref<engine::GameObject> stickRight;
  engine::Ref<engine::GameObject> iceCreamIcon;
  engine::Ref<engine::SkeletonAnimation> anim;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Tween tw;

  void Init(engine::Transform& goal, bool isLeft, bool rocketBuff);
  // A challenge piece: it slides for exactly the level's time and carries no buff.
  void InitChallenge(engine::Transform& goal, float time, bool isLeft, int index);
  // Ends the slide where the block stands: the sticks pull away and its body falls freely.
  void StopSliding();

  void PlaceNormal();
  void PlaceShaky();
  void Hit();
  void Combo();
  void ChainCombo();
  void FinishMove();
  void FkTheSticks();
  void MakeDynamic();
  // Stops drawing and animating the block; it stays in the tower and keeps holding up the
  // blocks on it.
  void SetHidden(bool hidden);
  bool hidden() const { return hidden_; }

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  bool slideStopped_ = false;
  bool hidden_ = false;

  void RollBuff();
  void ShowStickAndFace(bool isLeft);
  void UseBuffDisplay(engine::GameObject* display, bool& flag);
  void Play(const char* animation);
};
