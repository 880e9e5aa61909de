/*
 * Formats a run's counters as four printable lines, a heading and three indented ones, wording the
 * score and the combo bonus so that 1 reads "1 point" and other numbers read "points".
 */
#include "app/RunReport.h"

#include <spdlog/fmt/fmt.h>

namespace app {
namespace {

std::string Points(int points) { return fmt::format("{} {}", points, points == 1 ? "point" : "points"); }

}  // namespace

std::vector<std::string> RunReport::Lines(const std::string& title) const {
  return {
      fmt::format("{}: {}, {}", title, Points(score), lost ? "lost: a block caught the capybara" : "not lost"),
      fmt::format("  landings: {} perfect, {} normal, {} shaky", perfectLandings, normalLandings, shakyLandings),
      fmt::format("  combo bonuses: {}", Points(comboBonusPoints)),
      fmt::format("  gold earned: {}", goldEarned),
  };
}

}  // namespace app
