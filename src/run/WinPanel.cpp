/*
 * Carries a won challenge run from the finish line to the way out. Show starts a coroutine that
 * waits, writes the win into the player's record and shows an interstitial, whose callback calls
 * LeaveRun. From there the player goes either to the reward panel or back to the menu through a
 * reload.
 */
#include "run/WinPanel.h"

#include <algorithm>
#include <exception>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"
#include "run/GameController.h"
#include "services/AdsController.h"
#include "ui/RewardPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"

void WinPanel::Show() {
  BasePanel::Show();
  StartCoroutine(DelayRecordAndLeave());
}

int WinPanel::NextUnlockedLevel(int unlockedLevel, int levelCount) {
  // With 10 levels, 3 becomes 4, 10 becomes 11, and 11 stays 11, the value that stands for every
  // level won. An empty list gives 1. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp requires.
  return std::clamp(unlockedLevel + 1, 1, std::max(levelCount, 0) + 1);
}

void WinPanel::RecordChallengeWin(DataManager& data) {
  PlayerData& record = data.playerData;
  struct Mode {
    int* unlockedLevel;
    const std::vector<ChallengeData>* levels;
    bool* completed;
  };
  // The pointers lead into the player's record and the data manager, so the two writes after the
  // switch change them in place. The default case must return, since it leaves the pointers null.
  Mode mode{};
  switch (data.challengeType) {
    case 1:
      mode = {&record.unlockedSpaceLevel, &data.spaceChallengeData, &data.completedSpace};
      break;
    case 2:
      mode = {&record.unlockedCrowLevel, &data.crowChallengeData, &data.completedCrow};
      break;
    case 3:
      mode = {&record.unlockedGhostLevel, &data.ghostChallengeData, &data.completedGhost};
      break;
    case 4:
      mode = {&record.unlockedTogeLevel, &data.spikeChallengeData, &data.completedSpike};
      break;
    case 5:
      mode = {&record.unlockedOceanLevel, &data.oceanChallengeData, &data.completedOcean};
      break;
    default:
      engine::Log::Errorf("A challenge was won with no challenge mode in play ({})", data.challengeType);
      return;
  }
  *mode.unlockedLevel = NextUnlockedLevel(*mode.unlockedLevel, static_cast<int>(mode.levels->size()));
  *mode.completed = true;
}

engine::Routine WinPanel::DelayRecordAndLeave() {
  co_await engine::WaitForSeconds{kRecordDelaySeconds};
  // The win is recorded before the ad, so it counts whatever result the ad reports.
  RecordChallengeWin(*DataManager::Instance());
  engine::Ref<WinPanel> self(this);
  AdsController::Instance()->ShowInterstitial([self](bool) {
    if (self) self->LeaveRun();
  });
}

// Whatever goes wrong on the way out is not the player's concern.
void WinPanel::LeaveRun() {
  try {
    GameController* controller = GameController::Instance.get();
    UIController* ui = UIController::Instance();
    // A skin found in the run goes to the reward panel first; this branch neither stops the tweens
    // nor reloads.
    if (controller && controller->skinReward && ui && ui->rewardPanel) {
      ItemData item = *controller->skinReward;
      Hide();
      ui->rewardPanel->Show(item);
      return;
    }
    // Stopped before the reload so that no tween goes on driving objects of the run being left.
    engine::Engine::Current().tweens().KillAll();
    if (SoundController* sound = SoundController::Instance()) sound->PlayBgMusicByName(SoundController::MENU, true);
    UIController::ReloadGameplayBehindCover();
  } catch (const std::exception& error) {
    engine::Log::Debugf("Leaving a won challenge run failed: {}", error.what());
  }
}
