/*
 * Plays two runs by feeding script text to the driver, then turns the runs' reports into lines to
 * print. Play chains its steps with &&, so the first script that does not finish keeps the later
 * ones from starting.
 */
#include "app/BotDemo.h"

#include <spdlog/fmt/fmt.h>

#include "app/Driver.h"
#include "ui/UIController.h"

namespace app {
namespace {

std::string PerfectRun() {
  return fmt::format(
      "ads fill 0\n"
      "until HomeScreenPanel.showing timeout 10\n"
      "bot perfect\n"
      "click startBtn\n"
      "until GameController.score >= {} timeout 900\n"
      "bot off\n"
      "until FailPopup.showing timeout 120\n",
      BotDemo::kPerfectScore);
}

// A sloppy player misses about one block in eight, so a run that does not end is a fault.
constexpr const char* kSloppyRun =
    "bot sloppy\n"
    "click startBtn\n"
    "until FailPopup.showing timeout 900\n"
    "bot off\n";

// The cover has to be seen before its absence is awaited: without the first line the second could
// hold at once, before the transition has begun.
constexpr const char* kBackHome =
    "until TransitionPanel.showing timeout 5\n"
    "until TransitionPanel.showing == false timeout 10\n"
    "until HomeScreenPanel.showing timeout 10\n";

bool LeaveRun(Driver& driver) {
  UIController::ReloadGameplayBehindCover();
  return driver.RunText(kBackHome) == Driver::Outcome::Finished;
}

}  // namespace

bool BotDemo::Play(Driver& driver) {
  return driver.RunText(PerfectRun()) == Driver::Outcome::Finished && LeaveRun(driver) &&
         driver.RunText(kSloppyRun) == Driver::Outcome::Finished && LeaveRun(driver);
}

std::vector<std::string> BotDemo::Report(const std::vector<RunReport>& runs) {
  // Guards the two indexes below; with 0 or 1 reports they would read past the end. App prints
  // this single line as an error.
  if (runs.size() != 2) return {fmt::format("The demo should have played 2 runs, it played {}", runs.size())};
  std::vector<std::string> lines =
      runs[0].Lines(fmt::format("Classic run, perfect bot (stops tapping at {} points)", kPerfectScore));
  std::vector<std::string> sloppy = runs[1].Lines("Classic run, sloppy bot");
  lines.insert(lines.end(), sloppy.begin(), sloppy.end());
  return lines;
}

}  // namespace app
