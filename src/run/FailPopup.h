#pragma once

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class RunGoldCounter;

// Opens when the capybara has been caught. Offers one continue for a rewarded ad while a
// 5-second countdown (game time) runs; giving up or running out rewinds the tower, records
// the run's result and leaves the run. While the run is being left the offer gives way to
// the result card: the score, the best, a new-best mark and the gold the run earned.
class FailPopup : public BasePanel {
  ENGINE_COMPONENT(FailPopup, BasePanel)

 public:
  static constexpr float kContinueSeconds = 5.0f;
  // The player may give up once the countdown is down to this.
  static constexpr float kCloseShownAt = 3.0f;
  static constexpr float kLeaveDelaySeconds = 0.5f;

  engine::Ref<engine::Image> cdTimeImg;
  engine::Ref<engine::Button> continueBtn;
  // Its parent object is the popup's button area.
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::GameObject> failTitle;
  // Optional labels: the whole seconds left, the run's score and the mode's best.
  engine::Ref<engine::Text> txtCountdown;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtBest;

  // Optional result card, shown instead of the offer card once the run is being left;
  // failTitle sits on it.
  engine::Ref<engine::GameObject> offerCard;
  engine::Ref<engine::GameObject> resultCard;
  engine::Ref<engine::Text> txtResultScore;
  engine::Ref<engine::Text> txtResultBest;
  engine::Ref<engine::GameObject> newBestMark;
  engine::Ref<engine::Text> txtRunGold;
  engine::Ref<RunGoldCounter> runGold;

  void Show() override;
  void Hide() override;
  void OnBtnContinueClicked();
  void OnBtnCloseClicked();

  float remainingTime() const { return remaining_; }
  bool countingDown() const { return countdown_ != 0; }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  float remaining_ = 0.0f;
  engine::CoroutineId countdown_ = 0;
  bool leaving_ = false;

  engine::Routine ContinueCountdown();
  void ShowScores();
  void ShowOffer();
  void ShowResult();
  void ShowRemaining();
  void StopCountdown();
  void FinishRun();
  void StartEndSequence();
  engine::Routine DelayClosePopup();
  void RecordResult();
  void LeaveRun();
  engine::GameObject* ButtonArea() const;
};
