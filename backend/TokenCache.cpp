/*
 * Looks a token's user up in two hash maps under one mutex, the newer first, and drops old entries
 * a whole map at a time, with no record of each one's last use.
 */
#include "backend/TokenCache.h"

#include <algorithm>

namespace backend {

TokenCache::TokenCache(std::size_t capacity) : capacity(std::max<std::size_t>(capacity, 1)) {}

std::optional<std::string> TokenCache::Find(const std::string& tokenHash) {
  std::lock_guard lock(mutex);
  if (auto found = newer.find(tokenHash); found != newer.end()) {
    return found->second;
  }
  auto found = older.find(tokenHash);
  if (found == older.end()) {
    return std::nullopt;
  }
  // Copied out first, since the erase destroys the string `found` points to.
  const std::string uid = found->second;
  older.erase(found);
  InsertLocked(tokenHash, uid);
  return uid;
}

void TokenCache::Remember(const std::string& tokenHash, const std::string& uid) {
  std::lock_guard lock(mutex);
  InsertLocked(tokenHash, uid);
}

void TokenCache::InsertLocked(const std::string& tokenHash, const std::string& uid) {
  // A key already in the newer map is only overwritten, so it never forces a rotation.
  if (newer.size() >= capacity && !newer.count(tokenHash)) {
    older = std::move(newer);
    newer = Generation();
  }
  newer[tokenHash] = uid;
}

}  // namespace backend
