#pragma once

#include <string>
#include <vector>

namespace app {

// What one run played by the bot came to, as the headless demo prints it.
struct RunReport {
  std::string bot;  // "perfect" or "sloppy": how the bot played at the run's start
  int score = 0;
  int perfectLandings = 0;
  int normalLandings = 0;
  int shakyLandings = 0;
  int comboBonusPoints = 0;
  int goldEarned = 0;
  // A block caught the capybara and the run stood at the fail popup when it was left.
  bool lost = false;

  // A heading and one indented line each for the landings, the combo bonuses and the gold.
  std::vector<std::string> Lines(const std::string& title) const;
};

}  // namespace app
