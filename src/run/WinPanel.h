#pragma once

#include "engine/Coroutine.h"
#include "ui/BasePanel.h"

class DataManager;

// Opens when a challenge run crosses its finish line: after a moment it unlocks the
// mode's next level and leaves the run.
class WinPanel : public BasePanel {
  ENGINE_COMPONENT(WinPanel, BasePanel)

 public:
  static constexpr float kRecordDelaySeconds = 2.0f;

  void Show() override;

  // The unlocked level after a win: one more, kept within [1, levelCount + 1].
  static int NextUnlockedLevel(int unlockedLevel, int levelCount);
  // Raises the unlocked level of the challenge mode in play and marks the mode completed.
  static void RecordChallengeWin(DataManager& data);

 private:
  engine::Routine DelayRecordAndLeave();
  void LeaveRun();
};
