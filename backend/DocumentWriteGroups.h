#pragma once

#include "backend/Document.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace backend {

// Gathers the document writes that arrive while earlier ones are being written, so that one
// transaction — one commit, one flush of the store's log — serves a whole group of players
// instead of one each. Each write still returns only once the group holding it has
// committed, and throws what that group's write threw.
//
// A group holds each player once, their write queued last (the earlier ones of the group
// are overwritten by it within the same commit), sorted by uid, so that groups written at
// the same time, by this instance or another, take the rows' locks in one order and never
// deadlock. A group that fails for any reason but the store being away is written again one
// document at a time, so that one bad document fails only its own write.
class DocumentWriteGroups {
 public:
  // Writes the documents in one transaction, returning once it has committed; throws to
  // fail them all (StoreUnavailable when the store is away).
  using WriteGroup = std::function<void(const std::vector<const Document*>& group)>;

  // At most `groupsAtOnce` groups are written at the same time (each on a connection of its
  // own), of at most `largestGroup` documents each.
  DocumentWriteGroups(int groupsAtOnce, std::size_t largestGroup, WriteGroup writeGroup);

  // Blocks until `document` is committed. Safe from any thread.
  void Write(const Document& document);

  // Writes queued and not yet taken into a group.
  std::size_t Waiting();

 private:
  struct Queued;

  // Takes the next group off the queue and writes it; `lock` is released meanwhile.
  void WriteNextGroup(std::unique_lock<std::mutex>& lock);
  void WriteGroupOf(const std::vector<Queued*>& group);

  const int groupsAtOnce;
  const std::size_t largestGroup;
  const WriteGroup writeGroup;

  std::mutex mutex;  // the fields below and every Queued's `done`
  std::vector<Queued*> queue;
  int groupsBeingWritten = 0;
};

}  // namespace backend
