#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace engine
class Block;
class GameController;

// The capybara: a physics body with body, accessory and tool figures, a shield and a
// balloon. A tap makes it jump straight up; what it comes down on is graded here, and a
// block that reaches its body catches it unless a shield absorbs the hit.
class Character : public engine::Component {
  ENGINE_COMPONENT(Character, engine::Component)

 public:
  // Upward speed of a jump, world units per second; the "Gameplay" scene sets the same,
  // tuned to its gravity.
  float jumpStrength = 6.5f;
  bool allowJump = true;
  bool shielded = false;
  bool conquered = false;
  // Landings of this run by grade, for the run's summary.
  int perfectLandings = 0;
  int normalLandings = 0;
  int shakyLandings = 0;
  // Gravity scale once a balloon ride has ended.
  static constexpr float kRideEndGravityScale = 5.0f;
  // Horizontal distance from the block's centre at and beyond which a landing is shaky.
  static constexpr float kShakyDistance = 0.5f;

  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::SkeletonAnimation> anim;
  engine::Ref<engine::SkeletonAnimation> accessory;
  engine::Ref<engine::SkeletonAnimation> tool;
  engine::Ref<engine::SkeletonAnimation> shieldFX;
  engine::Ref<engine::SkeletonAnimation> balloonFX;
  engine::Ref<engine::GameObject> unlockSkinVfx;
  engine::Ref<engine::GameObject> comboVFX;
  std::vector<engine::Ref<engine::GameObject>> challengeEffects;
  engine::Tween tw;

  void StartGame();
  void ResetJump();
  void AnotherLife();
  void SetSkin(const std::string& skinName, bool isSaveSkin);
  void SetAccessory(const std::string& accessoryName, bool isSaveAcc);
  void SetTool(const std::string& toolName, bool isSaveTool);
  void SetBodyOrder(int order);
  void SetShieldOrder(int order);
  void Jump();
  void Shaky();
  void Lose(bool isLeft);
  void IdleHome();
  void SetChallengeEffect(int type);

  // Combos and buffs.
  void TogglePreBuffDisplay(bool classicMode);
  void JumpCombo();
  void Rocket();
  void RocketBuff();
  // A run without buffs: the shield and the balloon go away (the stored ones stay).
  void DropBuffs();

  // The landing on a block and the hit by one, as the contact handlers hand them over.
  void Land(Block& block);
  void TakeHit(Block& block);
  // The coin-bag step a landing at score (before its points) reaches, or -1 when it spawns
  // no bag.
  static int CoinBagStep(int playedGames, int score, int lastCoinBag);

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void OnBodyAnimationComplete(const std::string& animationName);
  void PelicanIdle();
  void BalloonBreak();
  void ShieldBreak();
  void PlayLayers(const std::string& name, bool loop, bool clearTracks, bool resetBones);
  void PlayLayersDirect(const std::string& name, bool loop);
  void TryJump();
  bool PassHighScoreLine(GameController& controller);
  void LandAgain(Block& block);
  void CheckCoinBag(GameController& controller);
  void GradeLanding(GameController& controller, Block& block);
  void BreakCombo(GameController& controller);
  // Returns false when the landing ends with the buff (the balloon ride).
  bool TakeBuff(GameController& controller, Block& block);
  void TryOnFoundItem(GameController& controller);
  void AbsorbHit(GameController& controller, Block& block);
  float DistanceTo(const Block& block) const;
  engine::Routine SpawnAfterShieldBreak();
  engine::Routine LoseAfterHit();
  engine::Routine RideEnd();
  engine::Routine HideUnlockVfx();
};
