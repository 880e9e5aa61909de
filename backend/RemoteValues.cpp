/*
 * Builds the remote values as a JSON object of texts, where the leaderboard is itself JSON
 * serialized into a string.
 */
#include "backend/RemoteValues.h"

#include "backend/ServerConfig.h"
#include "backend/Storage.h"

#include <nlohmann/json.hpp>

namespace backend {

std::string RankingDataText(Storage& storage) {
  nlohmann::json list = nlohmann::json::array();
  int rank = 0;
  for (const Document& document : storage.TopDocuments(kRankingSize)) {
    nlohmann::json entry = document.ToJson();
    entry["rank"] = ++rank;
    list.push_back(std::move(entry));
  }
  // With `replace`, invalid UTF-8 in a document becomes a replacement character; the default
  // handler would throw and lose the whole list.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json RemoteValues(const ServerConfig& config, Storage& storage) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, text] : config.values) {
    values[key] = text;
  }
  // A configured value also saves the storage query.
  if (!values.contains("RankingData")) {
    values["RankingData"] = RankingDataText(storage);
  }
  return values;
}

}  // namespace backend
