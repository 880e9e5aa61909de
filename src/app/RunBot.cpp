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
