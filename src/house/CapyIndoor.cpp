/*
 * Drives one resident through a repeating cycle: wait, pick a spot, wake if asleep, run there,
 * stop and idle. The wait is a coroutine, the run is a tween, and the steps between animations
 * hang on the tool layer's completion event through a single pending callback. Disabling or
 * tapping the resident cancels all three together, and enabling it starts the cycle again. Outfit
 * changes go to the layers, to the component's own copy and to the matching entry in the house
 * record.
 */
#include "house/CapyIndoor.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "house/CapyHouseController.h"
#include "house/HouseUIController.h"
#include "house/SkinHousePanel.h"

namespace {

// Of the types 0 to 7, five give "main", so that pose is the most frequent random idle. Wander
// treats "main" as sleeping.
const char* IdleAnimation(int type) {
  if (type >= 0 && type <= 4) return "main";
  if (type == 5) return "pelican_2";
  if (type == 6) return "start";
  return "start_idle";
}

constexpr int kIdleKinds = 8;
constexpr int kTappedIdle = 7;

}  // namespace

void CapyIndoor::Awake() {
  if (!rect) rect = gameObject();
  if (selfButton) selfButton->onClick.AddListener([this] { OnTapped(); });
  engine::Ref<CapyIndoor> self(this);
  if (tool) {
    toolListener_ = tool->AddCompleteListener([self](const std::string&) {
      // The callback is moved out and cleared before it runs, so it fires once even if the
      // animation loops, and a callback it installs itself is not wiped.
      if (!self || !self->onToolComplete_) return;
      std::function<void()> callback = std::move(self->onToolComplete_);
      self->onToolComplete_ = nullptr;
      callback();
    });
  }
}

void CapyIndoor::OnDestroy() {
  if (tool && toolListener_) tool->RemoveCompleteListener(toolListener_);
}

void CapyIndoor::Start() {
  // The random placement happens once; a later wander starts from wherever the resident stands.
  if (placed_) return;
  placed_ = true;
  playground = gameObject()->parent();
  transform().rect.anchoredPosition = RandomSpot();
}

void CapyIndoor::OnEnable() {
  StartCoroutine(FirstIdle());
  WanderAround();
}

void CapyIndoor::OnDisable() { StopMoving(); }

// The pending callback must go too, or the end of a wake-up animation would still start a run
// after the stop.
void CapyIndoor::StopMoving() {
  StopAllCoroutines();
  wander_ = 0;
  onToolComplete_ = nullptr;
  engine::Engine::Current().tweens().KillTweensOf(gameObject());
}

engine::Routine CapyIndoor::FirstIdle() {
  co_await engine::WaitForSecondsRealtime{kFirstIdleDelay};
  Idle(engine::Random::Range(0, kIdleKinds));
}

// Offsets are measured from the centre: a room 400 by 200 gives x from -200 to 200 and y from -100
// to 100. Without a playground the parent is used, and without either the spot is the origin.
engine::Vec2 CapyIndoor::RandomSpot() const {
  engine::GameObject* area = playground ? playground.get() : gameObject()->parent();
  if (!area) return {};
  engine::Rect room = engine::RectLayout::CanvasRect(*area);
  return {engine::Random::Range(-room.width * 0.5f, room.width * 0.5f),
          engine::Random::Range(-room.height * 0.5f, room.height * 0.5f)};
}

// Stopping the earlier wait first keeps two wander cycles from moving the same resident.
void CapyIndoor::WanderAround() {
  if (wander_) StopCoroutine(wander_);
  wander_ = StartCoroutine(Wander());
}

engine::Routine CapyIndoor::Wander() {
  co_await engine::WaitForSeconds{engine::Random::Range(kShortestWait, kLongestWait)};
  engine::Vec2 target = RandomSpot();
  engine::Vec2 from = transform().rect.anchoredPosition;
  float distance = std::hypot(target.x - from.x, target.y - from.y);
  engine::Vec3 scale = transform().localScale();
  // The sign mirrors the resident to face its target; a target straight above or below counts as
  // facing right.
  scale.x = target.x < from.x ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);
  CapyHouseController* house = CapyHouseController::Instance.get();
  // Guards the division below: a speed of zero or less falls back to 10. A distance of 50 at speed
  // 10 then takes 5 seconds.
  float speed = house && house->capyMovementSpeed > 0.0f ? house->capyMovementSpeed : 10.0f;
  engine::Ref<CapyIndoor> self(this);
  // Captures by value because it may run after this coroutine has finished, and checks self
  // because the resident may be gone by then.
  auto run = [self, target, distance, speed] {
    if (!self) return;
    self->Run();
    engine::tween::AnchorPos(self->transform(), target, distance / speed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
          if (!self) return;
          // The next wait begins on arrival, while the stopping animation is still playing.
          self->WanderAround();
          self->QuitRunning([self] {
            if (self) self->Idle(engine::Random::Range(0, kIdleKinds));
          });
        });
  };
  if (currentAnimation() == "main") {
    QuitSleeping(run);
  } else {
    run();
  }
}

void CapyIndoor::PlayAll(const std::string& animation, bool loop) {
  for (engine::SkeletonGraphic* layer : {body.get(), acc.get(), tool.get()}) {
    if (layer) layer->SetAnimation(0, animation, loop);
  }
}

void CapyIndoor::Idle(int type) { PlayAll(IdleAnimation(type), true); }

void CapyIndoor::Run() { PlayAll(engine::Random::Range(0, 100) < kSuperJumpPercent ? "jump_super_R" : "move", true); }

// Holds one callback, so a new one replaces any still pending. With no tool layer there is no
// completion to wait for, and the callback runs at once.
void CapyIndoor::WhenToolCompletes(std::function<void()> callback) {
  onToolComplete_ = std::move(callback);
  if (!tool && onToolComplete_) {
    std::function<void()> now = std::move(onToolComplete_);
    onToolComplete_ = nullptr;
    now();
  }
}

void CapyIndoor::QuitSleeping(std::function<void()> callback) {
  PlayAll("main_start", false);
  WhenToolCompletes(std::move(callback));
}

void CapyIndoor::QuitRunning(std::function<void()> callback) {
  PlayAll("start_shaky", false);
  WhenToolCompletes(std::move(callback));
}

std::string CapyIndoor::currentAnimation() const { return body ? body->currentAnimation(0) : std::string(); }

// The pointer leads into the record's vectors, so use it at once; adding a resident or a floor can
// invalidate it.
IndoorCapyData* CapyIndoor::StoredData() const {
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (!house) return nullptr;
  for (FloorData& stored : house->capyHouseData.floorsData) {
    if (stored.id != floor) continue;
    for (IndoorCapyData& capy : stored.unlockedCapybaras) {
      if (capy.id == capyData.id) return &capy;
    }
  }
  return nullptr;
}

void CapyIndoor::ChangeOutfit(const std::string& skinName, const std::string& accName, const std::string& toolName) {
  IndoorCapyData* stored = StoredData();
  // An empty name returns before anything is touched. A null record still dresses the resident but
  // stores nothing.
  auto dress = [](engine::SkeletonGraphic* layer, const std::string& name, std::string& into, std::string* record) {
    if (name.empty()) return;
    if (layer) layer->SetSkin(name);
    into = name;
    if (record) *record = name;
  };
  dress(body.get(), skinName, capyData.skinName, stored ? &stored->skinName : nullptr);
  dress(acc.get(), accName, capyData.accName, stored ? &stored->accName : nullptr);
  dress(tool.get(), toolName, capyData.toolName, stored ? &stored->toolName : nullptr);
  for (engine::SkeletonGraphic* layer : {body.get(), acc.get(), tool.get()}) {
    if (layer) layer->SetToSetupPose();
  }
  Idle(kTappedIdle);
}

void CapyIndoor::OnTapped() {
  // Halts the resident before the editor opens; it walks again only after WanderAround is called
  // or it is re-enabled.
  StopMoving();
  Idle(kTappedIdle);
  HouseUIController* ui = HouseUIController::Instance.get();
  if (ui && ui->skinHousePanel) ui->skinHousePanel->Show(this);
}

void CapyIndoor::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("id", capyData.id);
  inspector.Field("floor", floor);
  inspector.Field("skinName", capyData.skinName);
  inspector.Field("accName", capyData.accName);
  inspector.Field("toolName", capyData.toolName);
  inspector.Field("animation", currentAnimation());
  inspector.Operation("OnTapped", [this] { OnTapped(); });
}
