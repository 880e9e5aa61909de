/*
 * Batches writes without a thread of its own: the callers do the work. A caller queues its write,
 * and whichever caller finds a group slot free takes the front of the queue and writes it for its
 * owners, while the others sleep. One mutex guards the queue, the count of groups under way and
 * the done flags. The store is called with that mutex released, which is when the next group
 * gathers.
 */
#include "backend/DocumentWriteGroups.h"

#include "backend/Storage.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <string_view>
#include <unordered_map>

namespace backend {

// A write waiting in Write: it lives on its caller's stack until `done`.
struct DocumentWriteGroups::Queued {
  explicit Queued(const Document& document) : document(&document) {}

  const Document* document;
  std::condition_variable wake;  // its group is written, or it may write the next one
  bool done = false;
  std::exception_ptr error;
};

DocumentWriteGroups::DocumentWriteGroups(int groupsAtOnce, std::size_t largestGroup, WriteGroup writeGroup)
    : groupsAtOnce(std::max(groupsAtOnce, 1)),
      largestGroup(std::max<std::size_t>(largestGroup, 1)),
      writeGroup(std::move(writeGroup)) {}

void DocumentWriteGroups::Write(const Document& document) {
  Queued mine(document);
  std::unique_lock lock(mutex);
  queue.push_back(&mine);
  // A wakeup can mean that the write is done or only that a slot is free, so both are checked
  // again each time round.
  while (!mine.done) {
    if (groupsBeingWritten < groupsAtOnce && !queue.empty()) {
      WriteNextGroup(lock);
    } else {
      mine.wake.wait(lock);
    }
  }
  if (mine.error) {
    std::rethrow_exception(mine.error);
  }
}

std::size_t DocumentWriteGroups::Waiting() {
  std::lock_guard lock(mutex);
  return queue.size();
}

void DocumentWriteGroups::WriteNextGroup(std::unique_lock<std::mutex>& lock) {
  const auto end = queue.begin() + static_cast<std::ptrdiff_t>(std::min(queue.size(), largestGroup));
  std::vector<Queued*> group(queue.begin(), end);
  queue.erase(queue.begin(), end);
  ++groupsBeingWritten;
  lock.unlock();
  WriteGroupOf(group);
  lock.lock();
  --groupsBeingWritten;
  for (Queued* write : group) {
    // Set and notified under the lock: once its caller can see `done`, it returns and the entry,
    // condition variable included, is gone.
    write->done = true;
    write->wake.notify_one();
  }
  // The writes that queued meanwhile wait for someone to write them: the first of them does.
  if (!queue.empty()) {
    queue.front()->wake.notify_one();
  }
}

void DocumentWriteGroups::WriteGroupOf(const std::vector<Queued*>& group) {
  // Each player's last write in the group, in uid order.
  std::unordered_map<std::string_view, Queued*> lastOfUid;
  for (Queued* write : group) {
    lastOfUid[write->document->uid] = write;
  }
  std::vector<Queued*> distinct;
  distinct.reserve(lastOfUid.size());
  for (const auto& [uid, write] : lastOfUid) {
    distinct.push_back(write);
  }
  std::sort(distinct.begin(), distinct.end(),
            [](const Queued* a, const Queued* b) { return a->document->uid < b->document->uid; });
  std::vector<const Document*> documents;
  documents.reserve(distinct.size());
  for (const Queued* write : distinct) {
    documents.push_back(write->document);
  }

  try {
    writeGroup(documents);
  } catch (const StoreUnavailable&) {
    for (Queued* write : distinct) {
      write->error = std::current_exception();
    }
  } catch (...) {
    // A lone document has just had its own attempt, so its error stands.
    if (distinct.size() == 1) {
      distinct.front()->error = std::current_exception();
    } else {
      for (Queued* write : distinct) {
        try {
          writeGroup({write->document});
        } catch (...) {
          write->error = std::current_exception();
        }
      }
    }
  }
  // A player's earlier writes share the outcome of the last one, the only one sent.
  for (Queued* write : group) {
    write->error = lastOfUid.at(write->document->uid)->error;
  }
}

}  // namespace backend
