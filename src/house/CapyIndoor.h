#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "house/CapyHouseData.h"

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
}  // namespace engine

// A capybara living on a floor: it idles or sleeps, wakes, runs to a random spot of its
// floor's playground and stops again, for as long as it is shown. A tap opens the outfit
// editor for it.
class CapyIndoor : public engine::Component {
  ENGINE_COMPONENT(CapyIndoor, engine::Component)

 public:
  static constexpr float kFirstIdleDelay = 0.02f;
  static constexpr float kShortestWait = 5.0f;
  static constexpr float kLongestWait = 10.0f;
  static constexpr int kSuperJumpPercent = 16;

  engine::Ref<engine::SkeletonGraphic> body;
  engine::Ref<engine::SkeletonGraphic> acc;
  engine::Ref<engine::SkeletonGraphic> tool;
  engine::Ref<engine::GameObject> playground;
  engine::Ref<engine::GameObject> rect;
  engine::Ref<engine::Button> selfButton;
  IndoorCapyData capyData;
  int floor = 0;

  // Dresses the capybara with each name given (an empty name keeps that piece) and writes
  // it into the house record.
  void ChangeOutfit(const std::string& skinName, const std::string& accName, const std::string& toolName);
  void WanderAround();
  void Idle(int type);
  void Run();
  void QuitSleeping(std::function<void()> callback);
  void QuitRunning(std::function<void()> callback);
  void OnTapped();
  std::string currentAnimation() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine FirstIdle();
  engine::Routine Wander();
  void PlayAll(const std::string& animation, bool loop);
  void WhenToolCompletes(std::function<void()> callback);
  void StopMoving();
  engine::Vec2 RandomSpot() const;
  IndoorCapyData* StoredData() const;

  std::function<void()> onToolComplete_;
  int toolListener_ = 0;
  engine::CoroutineId wander_ = 0;
  bool placed_ = false;
};
