#include "app/RunBot.h"

#include <algorithm>
#include <cmath>

#include "app/BotMode.h"
#include "data/DataManager.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Rigidbody2D.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "ui/BasePanel.h"
#include "ui/UIController.h"

namespace app {
namespace {

// A tap is seen one frame after it is made, the jump moves from the frame after that, and
// contacts are found at the start of a physics step: three frames from tap to safety.
constexpr float kTapLatencyFrames = 3.0f;
// Extra height the hit area keeps over the block while it slides under it.
constexpr float kClearance = 0.1f;
constexpr int kFramesBetweenTaps = 3;

struct Shape {
  float halfWidth = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

// The extent of a box collider in world units, measured from its object's origin.
Shape ShapeOf(const engine::BoxCollider2D& box) {
  engine::Vec3 scale = box.transform().lossyScale();
  float halfHeight = box.size().y * std::fabs(scale.y) * 0.5f;
  float centre = box.offset().y * std::fabs(scale.y);
  return {box.size().x * std::fabs(scale.x) * 0.5f, centre - halfHeight, centre + halfHeight};
}

// The capybara's hit area: its trigger, which lies on a child of the body.
const engine::BoxCollider2D* HitAreaOf(const Character& character) {
  for (engine::BoxCollider2D* box : character.gameObject()->GetComponentsInChildren<engine::BoxCollider2D>()) {
    if (box->isTrigger()) return box;
  }
  return nullptr;
}

}  // namespace

void RunBot::Awake() { random_.seed(static_cast<std::uint32_t>(engine::Random::Generator()())); }

float RunBot::RiseTime(float speed, float gravity, float height) {
  float disc = speed * speed - 2.0f * gravity * height;
  if (disc < 0.0f || gravity <= 0.0f) return -1.0f;
  return (speed - std::sqrt(disc)) / gravity;
}

float RunBot::FallTime(float speed, float gravity, float height) {
  float disc = speed * speed - 2.0f * gravity * height;
  if (disc < 0.0f || gravity <= 0.0f) return -1.0f;
  return (speed + std::sqrt(disc)) / gravity;
}

void RunBot::Update() {
  GameController* controller = GameController::Instance.get();
  FollowRun(controller);
  if (BotMode::Get() == BotMode::Mode::Off) return;
  if (!controller || !controller->started || !controller->character || controller->blocks.empty()) return;
  if (controller->IsChallengeRun()) {
    PlayChallenge(*controller, *controller->character);
    return;
  }
  Block* newest = controller->blocks.back().get();
  if (!newest || newest->neutralized || newest->isCentered) return;
  if (watched_ != newest) NewBlock(*newest);
  Watch(*newest, *controller->character);
}

// A run is followed from the frame the bot finds it started until its controller is gone:
// every run ends by reloading the scene, and a continue keeps the same controller.
void RunBot::FollowRun(GameController* controller) {
  if (following_ && followed_ != controller) {
    reports.push_back(current_);
    following_ = false;
  }
  if (!controller) return;
  DataManager* data = DataManager::Existing();
  if (!data) return;
  if (!following_) {
    BotMode::Mode mode = BotMode::Get();
    if (!controller->started || mode == BotMode::Mode::Off) return;
    following_ = true;
    followed_ = controller;
    current_ = RunReport{};
    current_.bot = mode == BotMode::Mode::Perfect ? "perfect" : "sloppy";
    goldAtStart_ = data->Gold();
  }
  current_.score = controller->score;
  current_.comboBonusPoints = controller->comboBonusPoints;
  current_.goldEarned = std::max(data->Gold() - goldAtStart_, 0);
  if (Character* character = controller->character.get()) {
    current_.perfectLandings = character->perfectLandings;
    current_.normalLandings = character->normalLandings;
    current_.shakyLandings = character->shakyLandings;
  }
  UIController* ui = UIController::Existing();
  bool atFailPopup = ui && ui->failPopup && ui->failPopup->IsShowing();
  if (atFailPopup) current_.lost = true;
  if (controller->started) current_.lost = false;
}

void RunBot::NewBlock(Block& block) {
  watched_ = &block;
  hasLastX_ = false;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  bool sloppy = BotMode::Get() == BotMode::Mode::Sloppy;
  hesitates_ = sloppy && unit(random_) < kSloppyMissChance;
  timingError_ = sloppy ? (unit(random_) * 2.0f - 1.0f) * kSloppyTimingError : 0.0f;
}

void RunBot::Watch(Block& block, Character& character) {
  float x = block.transform().position().x - character.transform().position().x;
  float frame = engine::Time::deltaTime();
  if (!hasLastX_ || frame <= 0.0f) {
    lastX_ = x;
    hasLastX_ = true;
    return;
  }
  float speed = std::fabs(lastX_ - x) / frame;
  lastX_ = x;
  if (speed <= 0.0f || !character.allowJump || hesitates_) return;
  if (engine::Time::frameCount() - lastTapFrame_ < kFramesBetweenTaps) return;
  const auto* blockBox = block.gameObject()->GetComponent<engine::BoxCollider2D>();
  const engine::BoxCollider2D* hitArea = HitAreaOf(character);
  if (!blockBox || !hitArea || !character.rb) return;
  Shape blockShape = ShapeOf(*blockBox);
  Shape hitShape = ShapeOf(*hitArea);
  float gravity = std::fabs(engine::Engine::Current().physics().gravity().y) * character.rb->gravityScale();
  // The block reaches the hit area when the gap between their edges closes.
  float gap = std::fabs(x) - blockShape.halfWidth - hitShape.halfWidth;
  float blockTop = block.transform().position().y + blockShape.top;
  float height = blockTop - character.transform().position().y - hitShape.bottom + kClearance;
  float rise = RiseTime(character.jumpStrength, gravity, height);
  if (rise < 0.0f) return;
  float untilContact = gap / speed - kTapLatencyFrames * frame;
  if (untilContact <= rise + frame + timingError_) Tap();
}

// ---------------------------------------------------------------- challenge runs

namespace {

constexpr float kSafetySeconds = 0.05f;
constexpr float kSampleSeconds = 1.0f / 120.0f;
// Half the width of the capybara's feet, which find the piece it comes down on.
constexpr float kFeetHalfWidth = 0.15f;

// A box in world units: centre x and its bottom and top edges.
struct Box {
  float x = 0.0f;
  float halfWidth = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

bool Overlap(const Box& a, const Box& b) {
  return std::fabs(a.x - b.x) < a.halfWidth + b.halfWidth && a.bottom < b.top && b.bottom < a.top;
}

bool Moving(const Block& block) {
  return block.gameObject()->activeInHierarchy() && !block.neutralized && !block.isCentered;
}

}  // namespace

void RunBot::TrackSpeeds(GameController& controller) {
  float frame = engine::Time::deltaTime();
  std::vector<std::pair<engine::Ref<Block>, float>> seen;
  speeds_.clear();
  for (engine::Ref<Block>& block : controller.blocks) {
    if (!block || block->index < 0 || !Moving(*block)) continue;
    float x = block->transform().position().x;
    for (auto& [known, lastX] : lastXs_) {
      if (known == block && frame > 0.0f) speeds_.emplace_back(block, (x - lastX) / frame);
    }
    seen.emplace_back(block, x);
  }
  lastXs_ = std::move(seen);
}

float RunBot::SpeedOf(const Block& block) const {
  for (const auto& [known, speed] : speeds_) {
    if (known.get() == &block) return speed;
  }
  return 0.0f;
}

// A floaty jump may come down on a later piece than the one it was made for; the pieces it
// passed over stay below the capybara and need no jump.
Block* RunBot::PieceToLandOn(GameController& controller) const {
  float feet = controller.character ? controller.character->transform().position().y : -1e9f;
  for (engine::Ref<Block>& block : controller.blocks) {
    if (!block || block->index < 0 || block->isCrow || block->neutralized) continue;
    if (!block->gameObject()->activeInHierarchy()) continue;
    if (block->transform().position().y < feet) continue;
    return block.get();
  }
  return nullptr;
}

Block* RunBot::LowCreature(GameController& controller, Character& character) const {
  const engine::BoxCollider2D* hitArea = HitAreaOf(character);
  if (!hitArea) return nullptr;
  Shape hit = ShapeOf(*hitArea);
  float feet = character.transform().position().y;
  Block* nearest = nullptr;
  float nearestGap = 1e9f;
  for (const engine::Ref<Block>& block : controller.blocks) {
    if (!block || !block->isCrow || !Moving(*block)) continue;
    const auto* box = block->gameObject()->GetComponent<engine::BoxCollider2D>();
    if (!box) continue;
    Shape shape = ShapeOf(*box);
    float y = block->transform().position().y;
    bool atBody = y + shape.bottom < feet + hit.top && feet + hit.bottom < y + shape.top;
    float dx = block->transform().position().x - character.transform().position().x;
    bool coming = SpeedOf(*block) * dx < 0.0f;
    if (atBody && coming && std::fabs(dx) < nearestGap) {
      nearestGap = std::fabs(dx);
      nearest = block.get();
    }
  }
  return nearest;
}

// Follows a jump made now along its arc and every piece and creature along its line: the
// jump is safe when the capybara comes down on a piece before anything else meets its hit
// area.
bool RunBot::JumpIsSafe(GameController& controller, Character& character, const Block* target) {
  const engine::BoxCollider2D* hitArea = HitAreaOf(character);
  if (!hitArea || !character.rb) return true;
  Shape hit = ShapeOf(*hitArea);
  float gravity = std::fabs(engine::Engine::Current().physics().gravity().y) * character.rb->gravityScale();
  float speed = character.jumpStrength;
  if (gravity <= 0.0f) return true;
  float feet = character.transform().position().y;
  float x = character.transform().position().x;
  float latency = kTapLatencyFrames * engine::Time::deltaTime();
  float airborne = 2.0f * speed / gravity;
  float previousRise = 0.0f;
  for (float t = 0.0f; t <= airborne + latency + kSafetySeconds; t += kSampleSeconds) {
    float flight = std::max(t - latency, 0.0f);
    float rise = std::max(speed * flight - 0.5f * gravity * flight * flight, 0.0f);
    bool falling = rise < previousRise;
    Box capybara{x, hit.halfWidth, feet + rise + hit.bottom, feet + rise + hit.top};
    for (const engine::Ref<Block>& block : controller.blocks) {
      if (!block || block->index < 0 || block->neutralized || !block->gameObject()->activeInHierarchy()) continue;
      const auto* box = block->gameObject()->GetComponent<engine::BoxCollider2D>();
      if (!box) continue;
      Shape shape = ShapeOf(*box);
      engine::Vec3 p = block->transform().position();
      float at = block->isCentered ? p.x : p.x + SpeedOf(*block) * t;
      float pieceTop = p.y + shape.top;
      bool under = std::fabs(at - x) < shape.halfWidth + kFeetHalfWidth;
      if (!block->isCrow && falling && under && feet + rise <= pieceTop && feet + previousRise >= pieceTop) return true;
      // The piece jumped for is cleared by the timing of the tap itself.
      Box thing{at, shape.halfWidth, p.y + shape.bottom, pieceTop};
      if (block.get() != target && Overlap(capybara, thing)) return false;
    }
    previousRise = rise;
  }
  return true;
}

void RunBot::PlayChallenge(GameController& controller, Character& character) {
  TrackSpeeds(controller);
  Block* target = PieceToLandOn(controller);
  Block* creature = LowCreature(controller, character);
  Block* watched = creature ? creature : target;
  if (!watched) return;
  if (watched_ != watched) NewBlock(*watched);
  if (!character.allowJump || hesitates_) return;
  if (engine::Time::frameCount() - lastTapFrame_ < kFramesBetweenTaps) return;
  if (!watched->isCrow && watched->isCentered) return;
  float frame = engine::Time::deltaTime();
  float speed = std::fabs(SpeedOf(*watched));
  const auto* box = watched->gameObject()->GetComponent<engine::BoxCollider2D>();
  const engine::BoxCollider2D* hitArea = HitAreaOf(character);
  if (speed <= 0.0f || frame <= 0.0f || !box || !hitArea || !character.rb) return;
  Shape shape = ShapeOf(*box);
  Shape hit = ShapeOf(*hitArea);
  float gravity = std::fabs(engine::Engine::Current().physics().gravity().y) * character.rb->gravityScale();
  float dx = std::fabs(watched->transform().position().x - character.transform().position().x);
  float gap = dx - shape.halfWidth - hit.halfWidth;
  float top = watched->transform().position().y + shape.top;
  float height = top - character.transform().position().y - hit.bottom + kClearance;
  float rise = RiseTime(character.jumpStrength, gravity, height);
  if (rise < 0.0f) return;
  float untilContact = gap / speed - kTapLatencyFrames * frame;
  if (untilContact > rise + frame + timingError_) return;
  if (BotMode::Get() == BotMode::Mode::Perfect && !JumpIsSafe(controller, character, watched)) return;
  Tap();
}

void RunBot::Tap() {
  engine::Vec2 centre{270.0f, 480.0f};
  engine::Input::QueuePointerDown(centre);
  engine::Input::QueuePointerUp(centre);
  lastTapFrame_ = engine::Time::frameCount();
  ++taps;
}

void RunBot::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("taps", taps);
}

}  // namespace app
