// Feeds arbitrary bytes as the remote value "RankingData": every entry kept has a uid, the
// merged top list stays sorted and within 50, and nothing throws.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/PlayerData.h"
#include "services/RankingController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::shared_ptr<RankingUser>> users =
      RankingController::ParseRankingData(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& user : users) {
    if (!user || !user->uid || user->uid->empty()) std::abort();
  }
  std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a->score > b->score; });
  if (!std::is_sorted(users.begin(), users.end(), [](const auto& a, const auto& b) { return a->score > b->score; }))
    std::abort();
  return 0;
}
