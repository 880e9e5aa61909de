/*
 * Takes a lost run from the continue offer to the way out. Show starts the countdown while a
 * continue is left, else it goes straight to the result. Running out and giving up meet in
 * FinishRun, which waits for the controller's rewind before the end sequence records the score and
 * leaves. A non-zero countdown_ means that the offer is open, and leaving_ keeps the end sequence
 * from starting twice.
 */
#include "run/FailPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"
#include "run/Effects.h"
#include "run/GameController.h"
#include "run/RunGoldCounter.h"
#include "services/AdsController.h"
#include "ui/RewardPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void PlayMenuMusic() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayBgMusicByName(SoundController::MENU, true);
}

}  // namespace

void FailPopup::Awake() {
  BasePanel::Awake();
  if (continueBtn) continueBtn->onClick.AddListener([this] { OnBtnContinueClicked(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void FailPopup::Show() {
  BasePanel::Show();
  // A countdown left from an earlier Show would lower remaining_ alongside the new one.
  StopCountdown();
  leaving_ = false;
  GameController* controller = GameController::Instance.get();
  ShowScores();
  // Without a controller there is no run to continue. The path below skips FinishRun, so nothing
  // is rewound on it.
  if (controller && !controller->hasContinue) {
    ShowOffer();
    countdown_ = StartCoroutine(ContinueCountdown());
    return;
  }
  SetShown(ButtonArea(), false);
  ShowResult();
  StartEndSequence();
}

void FailPopup::ShowOffer() {
  SetShown(resultCard.get(), false);
  SetShown(offerCard.get(), true);
}

// Read before the result is recorded, so a new best is still told from the old one.
void FailPopup::ShowResult() {
  if (!resultCard) return;
  SetShown(offerCard.get(), false);
  SetShown(resultCard.get(), true);
  SetShown(failTitle.get(), true);
  GameController* controller = GameController::Instance.get();
  int score = controller ? controller->score : 0;
  int best = controller ? controller->BestScore() : 0;
  if (txtResultScore) txtResultScore->text = std::to_string(score);
  if (txtResultBest) txtResultBest->text = "BEST " + std::to_string(std::max(best, score));
  // BestScore still holds the old best here: with a best of 40, a score of 55 shows the mark and
  // "BEST 55", while a score of 40 shows no mark.
  SetShown(newBestMark.get(), score > best);
  if (txtRunGold) txtRunGold->text = "+" + std::to_string(runGold ? runGold->Earned() : 0);
}

void FailPopup::ShowScores() {
  GameController* controller = GameController::Instance.get();
  if (!controller) return;
  if (txtScore) txtScore->text = std::to_string(controller->score);
  if (txtBest) txtBest->text = "BEST " + std::to_string(std::max(controller->BestScore(), controller->score));
}

void FailPopup::Hide() {
  StopCountdown();
  BasePanel::Hide();
}

engine::Routine FailPopup::ContinueCountdown() {
  SetShown(ButtonArea(), true);
  if (closeBtn) SetShown(closeBtn->gameObject(), false);
  SetShown(failTitle.get(), false);
  remaining_ = kContinueSeconds;
  ShowRemaining();
  while (true) {
    co_await engine::NextFrame{};
    remaining_ -= engine::Time::deltaTime();
    ShowRemaining();
    if (remaining_ <= kCloseShownAt && closeBtn) SetShown(closeBtn->gameObject(), true);
    if (remaining_ <= 0.0f) break;
  }
  // Cleared before FinishRun, so that a reward arriving during the rewind finds the offer closed.
  countdown_ = 0;
  FinishRun();
}

void FailPopup::ShowRemaining() {
  // The last frame can take the time below zero. Rounding up keeps the label at 1 until the time
  // is gone: 4.2 s left shows 5 and a bar filled to 0.84.
  float left = std::max(remaining_, 0.0f);
  if (cdTimeImg) cdTimeImg->fillAmount = left / kContinueSeconds;
  if (txtCountdown) txtCountdown->text = std::to_string(static_cast<int>(std::ceil(left)));
}

void FailPopup::StopCountdown() {
  if (countdown_ != 0) StopCoroutine(countdown_);
  countdown_ = 0;
}

void FailPopup::OnBtnContinueClicked() {
  // The countdown is not stopped for the ad, so the offer may end, or the popup be gone, before
  // the answer comes.
  engine::Ref<FailPopup> self(this);
  AdsController::Instance()->ShowRewarded([self](bool done) {
    if (!done || !self) return;
    // A reward that comes after the offer ran out cannot bring the run back.
    if (!self->countingDown()) {
      engine::Log::Debug("Rewarded ad finished after the continue offer ended");
      return;
    }
    effects::PlaySound(SoundController::BTN_TAP);
    if (GameController* controller = GameController::Instance.get()) controller->OnContinue();
    // Hide also stops the countdown, which would otherwise run out and finish the run that has
    // just been continued.
    self->Hide();
  });
}

void FailPopup::OnBtnCloseClicked() {
  effects::PlaySound(SoundController::BTN_TAP);
  // Stopped first, or the countdown could run out during the rewind and finish the run a second
  // time.
  StopCountdown();
  FinishRun();
}

// The tower rewinds for 2 s before the result is recorded.
void FailPopup::FinishRun() {
  // Hides the close button with its area, so it cannot be pressed again while the tower rewinds.
  SetShown(ButtonArea(), false);
  ShowResult();
  GameController* controller = GameController::Instance.get();
  if (!controller) {
    StartEndSequence();
    return;
  }
  engine::Ref<FailPopup> self(this);
  controller->OnFinishGame([self] {
    if (self) self->StartEndSequence();
  });
}

void FailPopup::StartEndSequence() {
  // Recording adds to the totals, so a second pass would count the run twice: a total of 100 and a
  // score of 40 would end at 180, not 140.
  if (leaving_) return;
  leaving_ = true;
  StartCoroutine(DelayClosePopup());
}

engine::Routine FailPopup::DelayClosePopup() {
  effects::PlaySound(SoundController::LOSE);
  RecordResult();
  co_await engine::WaitForSeconds{kLeaveDelaySeconds};
  LeaveRun();
}

// Written into the record only: it reaches the store at the next save (pause, quit, ...).
void FailPopup::RecordResult() {
  GameController* controller = GameController::Instance.get();
  DataManager* data = DataManager::Instance();
  if (!controller || !data) return;
  int score = controller->score;
  data->TrackGameEvent(EventType::TotalScore, score);
  data->TrackGameEvent(EventType::HighScore, score);
  PlayerData& record = data->playerData;
  // A challenge run counts towards the classic record. The best only ever rises, while the total
  // grows by each score: a 30 after a best of 50 leaves 50 and adds 30.
  if (controller->classicMode || controller->IsChallengeRun()) {
    record.highScore = std::max(record.highScore, score);
    record.totalScore += score;
  } else {
    record.gravityHighScore = std::max(record.gravityHighScore, score);
    record.gravityTotalScore += score;
  }
}

// There are three ways out: a challenge run reloads without an ad, a run that found an item hands
// over to the reward panel without reloading here, and the rest reload once the interstitial has
// called back.
void FailPopup::LeaveRun() {
  GameController* controller = GameController::Instance.get();
  UIController* ui = UIController::Instance();
  if (controller && controller->IsChallengeRun()) {
    Hide();
    PlayMenuMusic();
    // Ends the running tweens before the reload, so that none goes on moving objects of the scene
    // being left.
    engine::Engine::Current().tweens().KillAll();
    UIController::ReloadGameplayBehindCover();
    return;
  }
  if (controller && controller->skinReward && controller->skinReward->id != 0) {
    if (ui && ui->rewardPanel) {
      ItemData item = *controller->skinReward;
      Hide();
      ui->rewardPanel->Show(item);
      return;
    }
    // Falls through to the ordinary exit, so the player still gets out of the run.
    engine::Log::Error("The run found an item but the scene has no reward panel");
  }
  engine::Ref<FailPopup> self(this);
  // The ad's outcome is ignored, and only Hide depends on the popup still existing: the reload
  // happens either way.
  AdsController::Instance()->ShowInterstitial([self](bool) {
    if (self) self->Hide();
    PlayMenuMusic();
    engine::Engine::Current().tweens().KillAll();
    UIController::ReloadGameplayBehindCover();
  });
}

engine::GameObject* FailPopup::ButtonArea() const { return closeBtn ? closeBtn->gameObject()->parent() : nullptr; }

void FailPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("remainingTime", remaining_);
  inspector.Field("countingDown", countingDown());
  inspector.Field("closeBtnShown", closeBtn && closeBtn->gameObject()->activeInHierarchy());
  inspector.Field("continueBtnShown", continueBtn && continueBtn->gameObject()->activeInHierarchy());
  inspector.Field("resultShown", resultCard && resultCard->activeInHierarchy());
  inspector.Field("resultScore", txtResultScore ? txtResultScore->text : std::string());
  inspector.Field("resultBest", txtResultBest ? txtResultBest->text : std::string());
  inspector.Field("newBestShown", newBestMark && newBestMark->activeInHierarchy());
  inspector.Field("runGold", txtRunGold ? txtRunGold->text : std::string());
  // These run the same handlers as the buttons, so a script takes the same path as a tap.
  inspector.Operation("OnBtnContinueClicked", [this] { OnBtnContinueClicked(); });
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
