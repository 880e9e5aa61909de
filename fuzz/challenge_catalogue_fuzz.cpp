// A challenge level list is a data file; whatever it holds, the levels it yields must plan
// their finish lines and creature flights without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Catalogues.h"
#include "engine/Log.h"
#include "run/ChallengeRules.h"
#include "run/CrowFlights.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetObserver([](engine::Log::Level, std::string_view) {});
  std::string text(reinterpret_cast<const char*>(data), size);
  CatalogueResult<ChallengeData> levels = ParseChallengeCatalogue("ChallengeData/CrowModeData", text);
  for (const ChallengeData& level : levels.entries) {
    for (int type = 0; type <= 6; ++type) (void)challenge_rules::TowerPieces(level, type);
    (void)challenge_rules::FindLevel(levels.entries, level.id);
    for (std::size_t i = 0; i < level.blocks.size(); ++i) {
      CrowCourse course;
      course.enteringLeft = level.startSide[i] == 0;
      (void)PlanCrowFlights(level.blocks[i], course);
    }
  }
  return 0;
}
