#pragma once

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
class Inspector;
}  // namespace engine

// The short notice that no ad is available, shown when a rewarded ad is asked for and none
// is loaded. It stays up for one second of real time; asking again restarts that second.
class NoAdsCheck : public Singleton<NoAdsCheck> {
  ENGINE_COMPONENT(NoAdsCheck, Singleton<NoAdsCheck>)

 public:
  static constexpr const char* kNoticeText = "No ads available right now.\nPlease try again later.";
  static constexpr float kShowSeconds = 1.0f;
  static constexpr int kSortingOrder = 30500;

  // The notice; built in code when the scene gives none.
  engine::Ref<engine::GameObject> text;

  void Show();
  bool IsShowing() const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine HideLater();
  void BuildNotice();

  engine::CoroutineId showing_ = 0;
};
