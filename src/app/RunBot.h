#pragma once

#include <random>
#include <utility>
#include <vector>

#include "app/RunReport.h"
#include "engine/Component.h"
#include "engine/Object.h"

class Block;
class Character;
class GameController;

namespace app {

// Plays runs for scripts and demos the way a player would: it watches the incoming block
// and the capybara and taps. "perfect" taps as late as the jump allows, so the block has
// the longest time to centre before the capybara comes down; "sloppy" taps a little off
// and now and then hesitates too long. Idle while the bot mode is off. It keeps a report of
// every run it started playing, closed when the run's scene is left.
class RunBot : public engine::Component {
  ENGINE_COMPONENT(RunBot, engine::Component)

 public:
  // Chance per block that the sloppy bot does not tap in time.
  static constexpr float kSloppyMissChance = 0.12f;
  // Largest timing error of the sloppy bot, seconds either way.
  static constexpr float kSloppyTimingError = 0.1f;

  int taps = 0;
  // The runs played so far whose scene has been left, oldest first.
  std::vector<RunReport> reports;

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

  // Seconds from a tap until the capybara's feet first stand at height above the tower
  // top, and until they come back down to it; negative when the jump never gets there.
  static float RiseTime(float speed, float gravity, float height);
  static float FallTime(float speed, float gravity, float height);

 private:
  void FollowRun(GameController* controller);
  void Watch(Block& block, Character& character);
  void NewBlock(Block& block);
  void Tap();
  // Challenge runs: the lowest piece still to land on is the one to jump for, and a jump
  // is only made when no creature or other piece meets the capybara on its way.
  void PlayChallenge(GameController& controller, Character& character);
  Block* PieceToLandOn(GameController& controller) const;
  bool JumpIsSafe(GameController& controller, Character& character, const Block* target);
  void TrackSpeeds(GameController& controller);
  float SpeedOf(const Block& block) const;
  // Creatures flying at the capybara's height need a jump of their own.
  Block* LowCreature(GameController& controller, Character& character) const;

  engine::Ref<Block> watched_;
  // Last seen x of every moving piece and creature, to know its speed.
  std::vector<std::pair<engine::Ref<Block>, float>> lastXs_;
  std::vector<std::pair<engine::Ref<Block>, float>> speeds_;
  float lastX_ = 0.0f;
  bool hasLastX_ = false;
  float timingError_ = 0.0f;
  bool hesitates_ = false;
  long lastTapFrame_ = -100;
  std::mt19937 random_;
  engine::Ref<GameController> followed_;
  bool following_ = false;
  RunReport current_;
  int goldAtStart_ = 0;
};

}  // namespace app
