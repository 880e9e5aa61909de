#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace backend {

class Storage;
struct ServerConfig;

// Places on the leaderboard the game downloads.
inline constexpr int kRankingSize = 50;

// The "RankingData" value: the top documents by score as a JSON array text of
// leaderboard entries (the document's fields plus "rank", the 1-based place).
std::string RankingDataText(Storage& storage);

// Every remote value as text: the configured ones, and "RankingData" computed from the
// stored documents unless the configuration pins it.
nlohmann::json RemoteValues(const ServerConfig& config, Storage& storage);

}  // namespace backend
