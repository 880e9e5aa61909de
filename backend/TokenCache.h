#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

// Token hashes already matched to their user, so that a request with a known token needs no
// trip to the store. A token hash never changes owner, so an entry never goes stale. Safe
// from any thread. Bounded: two generations of at most `capacity` entries each; when the
// newer one fills up, the older one is forgotten and a hit in it moves to the newer one, so
// the tokens in use stay while those of players long gone drop out.
class TokenCache {
 public:
  explicit TokenCache(std::size_t capacity);

  std::optional<std::string> Find(const std::string& tokenHash);
  void Remember(const std::string& tokenHash, const std::string& uid);

 private:
  using Generation = std::unordered_map<std::string, std::string>;

  void InsertLocked(const std::string& tokenHash, const std::string& uid);

  const std::size_t capacity;
  std::mutex mutex;
  Generation newer;
  Generation older;
};

}  // namespace backend
