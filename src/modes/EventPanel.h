#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class DataManager;
class EventUI;
struct BaseEventData;

// The seasonal event screen: one row per score goal of the season that is on, with its
// progress and its reward, and the time left until the season ends. Refreshes itself once a
// second while it is open.
class EventPanel : public BasePanel {
  ENGINE_COMPONENT(EventPanel, BasePanel)

 public:
  // A season that ends further away than this shows no countdown: the Halloween season
  // stays open for centuries.
  static constexpr std::int64_t kLongestCountdownSeconds = 365 * 86400;

  // Built into eventTranform, one copy per listed goal.
  engine::PrefabPtr eventUIPrefab;
  engine::Ref<engine::GameObject> eventTranform;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> countDownText;
  // Shown in the list's place while no season is on.
  engine::Ref<engine::Text> noEventTxt;
  engine::Ref<engine::GameObject> halloweenBanner;
  engine::Ref<engine::GameObject> christmasBanner;
  engine::Ref<engine::Image> background;
  engine::Sprite halloweenEventBG;
  engine::Sprite christmasEventBG;
  std::vector<engine::Ref<EventUI>> events;
  // Optional: a place above the popup that each row's claimed coins land on.
  engine::Ref<engine::GameObject> goldLanding;
  DataManager* dataManager = nullptr;
  bool halloween = false;
  bool christmas = false;

  void Show() override;
  void Hide() override;
  bool CheckEventFinishCanClaim() const;
  void SetCountDown(std::chrono::sys_seconds target, bool isEvent);
  void OnBtnCloseClicked();

  // "Event ends in: 3d 4h 5m", with the time left rounded up to whole minutes; empty when the
  // season ends more than a year from now.
  static std::string FormatCountDown(std::int64_t secondsLeft);

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // Everything Show does but the pop-in: the countdown runs it once a second.
  void Refresh();
  void FixSeasons();
  void ShowSeasonLooks();
  std::vector<BaseEventData> ListedGoals() const;
  void BuildRows(const std::vector<BaseEventData>& goals);
  void RefreshRows(const std::vector<BaseEventData>& goals);
  engine::Routine CountDown(std::chrono::sys_seconds target, bool isEvent);

  engine::CoroutineId countDown_ = 0;
  bool rowsBuilt_ = false;
};
