#pragma once

// The tuning of a run in the "Gameplay" scene, in one place: the world the camera shows, the
// tower, the capybara's jump and body, and the run controller's pace. The scene builder takes
// every value from here. Where a run component has a field for one (the controller's pace,
// the step, the jump), the field starts with the same value, so a small scene built without
// the builder plays like the game. Lengths are world units, times seconds.

#include "engine/Math.h"

namespace run_tuning {

// ---------------------------------------------------------------- the view

// Half the camera's height: a view 12.8 units tall shows about 18 tower steps, the tower
// below the capybara and room above it for the jump and the incoming block.
inline constexpr float kViewHalfHeight = 6.4f;
// Half the view's width at the 9 : 16 portrait shape the backgrounds are fitted to.
inline constexpr float kViewHalfWidth = 3.6f;

// ---------------------------------------------------------------- the tower

// One block step: the height of a block, how far the tower moves down per landing and how
// far above the last block the next one comes in (the run controller's moveDownRange).
inline constexpr float kStep = 0.7f;
// Width of a block: the capybara's feet (kFeetSize) find it up to 0.95 off the axis, while
// a landing 0.5 or more off the axis already counts as shaky.
inline constexpr float kBlockWidth = 1.6f;
// The tofu figure's own height (assets/figures/tofu.json); a block's look is squashed from
// it to one step.
inline constexpr float kTofuFigureHeight = 0.8f;
// The tower a run starts on: enough blocks to reach from the capybara's feet to below the
// bottom of the view.
inline constexpr int kStartingBlocks = 7;
// World height of the tower's top, where the capybara's feet stand: low in the view, so the
// jump and the high-score line above it stay in sight.
inline constexpr float kTowerTop = -2.2f;
// Distance of the two spawn points from the axis: a block starts with its middle just
// outside the view and slides in over the edge.
inline constexpr float kSpawnX = 3.8f;
// Where coin bags and the high-score line appear, about four steps above the tower's top;
// they then come down with the tower.
inline constexpr float kCoinBagHeight = 0.7f;
// Radius of a coin bag's pick-up area: a little wider than the bag's figure (0.7 across).
inline constexpr float kCoinBagRadius = 0.4f;
// Mass of a loose gravity-mode block, four times the capybara's (the engine's default of 1),
// so a landing barely moves the stack.
inline constexpr float kGravityBlockMass = 4.0f;

// ---------------------------------------------------------------- the capybara and its jump

// World gravity times the gravity scale is 9.5 units/s²; a jump of 6.5 units/s rises about
// 2.2 units and stays over one block's height for about 1.1 s, long enough for the slowest
// block (kMaxSlideTime) to pass under the capybara and centre.
inline constexpr engine::Vec2 kWorldGravity{0.0f, -1.9f};
// Gravity scale of the capybara and of the loose blocks of gravity mode, so both fall
// alike; the same as the scale a balloon ride ends with, so the jump after a ride is the
// same jump.
inline constexpr float kGravityScale = 5.0f;
// Upward speed of a tap's jump, units per second (Character::jumpStrength).
inline constexpr float kJumpStrength = 6.5f;
// The feet take the landings; the hit area is wider, so a sliding block reaches it a whole
// physics step before it could reach the feet, and starts higher than a falling capybara
// can sink into a loose block in one step, so it never touches the block being landed on.
inline constexpr engine::Vec2 kFeetSize{0.3f, 0.1f};
inline constexpr engine::Vec2 kHitAreaSize{0.7f, 0.75f};
inline constexpr float kHitAreaBottom = 0.15f;
// How far above the tower's top the capybara comes back after a continue (the spawner's
// own position): it drops onto the tower and that landing lets it jump again.
inline constexpr float kContinueHeight = 0.3f;

// ---------------------------------------------------------------- the run controller's pace

// A moment after the start (or a continue) before the first block comes.
inline constexpr float kDelayStart = 1.0f;
// A block's slide time is drawn from [minSlideTime, kMaxSlideTime]; the lower bound starts
// at kMinSlideTime and falls with every landing to kMinSlideConst, so the run speeds up
// while a slow block can still come.
inline constexpr float kMinSlideTime = 2.0f;
inline constexpr float kMinSlideConst = 0.5f;
inline constexpr float kMaxSlideTime = 3.0f;
// Gravity mode simulates only the top of the tower: blocks this far below the newest freeze,
// so a tall loose stack costs no more than a short one.
inline constexpr int kAffectedBlock = 7;

// ---------------------------------------------------------------- the combo popup

// How long the "+n" popup stays after a bonus: gone well before the next landing, which
// comes at least one jump (over a second) later.
inline constexpr float kComboPopupSeconds = 0.6f;

}  // namespace run_tuning
