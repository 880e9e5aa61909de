#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class Inspector;
}

// The reminders: each start, each trip to the background and each quit replaces what was
// scheduled before with 14 reminders over the next week, at 08:00 and 19:00, their texts
// drawn in shuffled order from the weekday set or the weekend set.
class PushNotification : public engine::Component {
  ENGINE_COMPONENT(PushNotification, engine::Component)

 public:
  static constexpr int kReminders = 14;
  static constexpr int kMorningHour = 8;
  static constexpr int kEveningHour = 19;
  static constexpr const char* kGroupId = "Main";
  static constexpr const char* kGroupName = "Main notifications";
  static constexpr const char* kChannelId = "channel_id";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr int kDefaultImportance = 3;
  static constexpr const char* kSmallIcon = "icon_small";
  static constexpr const char* kLargeIcon = "icon_large";

  // Entry i of a title list pairs with entry i of its text list.
  std::vector<std::string> weekdayTitle;
  std::vector<std::string> weekdayDescribe;
  std::vector<std::string> weekendTitle;
  std::vector<std::string> weekendDescribe;
  bool permissionPending = false;

  void RegisterChannel();
  engine::Routine RequestNotificationPermission();
  void SetupNotification();
  void SendNotification(const std::string& title, const std::string& text, std::chrono::local_seconds date);

  // The first reminder after a local moment: 19:00 today from 08:00 to 18:59, 08:00 today
  // before that, 08:00 tomorrow from 19:00 on.
  static std::chrono::local_seconds FirstFireTime(std::chrono::local_seconds now);
  static std::chrono::local_seconds LocalNow();

  void Awake() override;
  void Start() override;
  // The desktop shows a reminder only while the game runs: one whose time has come is shown.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  std::chrono::local_seconds lastDeliveryCheck_{};
  int scheduled_ = 0;
};
