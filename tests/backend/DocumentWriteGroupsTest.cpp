#include "backend/DocumentWriteGroups.h"

#include "backend/Storage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace backend_test {
namespace {

backend::Document DocumentOf(const std::string& uid, int score) {
  backend::Document document;
  document.uid = uid;
  document.displayName = "Player " + uid;
  document.score = score;
  return document;
}

// A store that records each group it is given, as "uid:score" lines, and holds the first
// group until it is let go, so that the writes sent meanwhile queue up behind it.
class HeldStore {
 public:
  void operator()(const std::vector<const backend::Document*>& group) {
    std::unique_lock lock(mutex);
    if (failWith) {
      failWith(group);
    }
    std::vector<std::string> written;
    for (const backend::Document* document : group) {
      written.push_back(document->uid + ":" + std::to_string(document->score));
    }
    groups.push_back(written);
    released.wait(lock, [&] { return letGo || groups.size() > 1; });
    for (const backend::Document* document : group) {
      committed[document->uid] = document->score;
    }
  }

  void WaitForFirstGroup() {
    std::unique_lock lock(mutex);
    while (groups.empty()) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lock.lock();
    }
  }

  void LetGo() {
    std::lock_guard lock(mutex);
    letGo = true;
    released.notify_all();
  }

  std::mutex mutex;
  std::condition_variable released;
  bool letGo = false;
  std::function<void(const std::vector<const backend::Document*>&)> failWith;
  std::vector<std::vector<std::string>> groups;
  std::map<std::string, int> committed;  // each uid's score, once its group has committed
};

void WaitUntilQueued(backend::DocumentWriteGroups& groups, std::size_t writes) {
  while (groups.Waiting() < writes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One write is being committed while five more arrive, two of them from one player: the
// five go in the next group, that player once with their later write, in uid order, and
// every write returns only after its own group has committed.
TEST(DocumentWriteGroupsTest, WritesArrivingDuringACommitShareTheNextOne) {
  HeldStore store;
  backend::DocumentWriteGroups groups(1, 256, [&](const auto& group) { store(group); });
  std::vector<std::string> returnedBeforeCommit;
  auto write = [&](std::string uid, int score) {
    return std::thread([&, uid, score] {
      groups.Write(DocumentOf(uid, score));
      std::lock_guard lock(store.mutex);
      const auto committed = store.committed.find(uid);
      if (committed == store.committed.end() || committed->second < score) {
        returnedBeforeCommit.push_back(uid + ":" + std::to_string(score));
      }
    });
  };
  std::vector<std::thread> writers;
  writers.push_back(write("first", 1));
  store.WaitForFirstGroup();
  writers.push_back(write("d", 1));
  WaitUntilQueued(groups, 1);
  writers.push_back(write("d", 2));
  WaitUntilQueued(groups, 2);
  for (const char* uid : {"c", "a", "b"}) {
    writers.push_back(write(uid, 7));
  }
  WaitUntilQueued(groups, 5);
  store.LetGo();
  for (std::thread& writer : writers) {
    writer.join();
  }
  const std::vector<std::vector<std::string>> expected = {{"first:1"}, {"a:7", "b:7", "c:7", "d:2"}};
  EXPECT_EQ(store.groups, expected);
  EXPECT_EQ(returnedBeforeCommit, std::vector<std::string>{});
}

// A group that fails is written again a document at a time, so only the bad one fails;
// a store that is away fails the whole group at once, with no second try.
TEST(DocumentWriteGroupsTest, OnlyTheBadDocumentFailsAndAnAbsentStoreFailsAll) {
  struct Case {
    const char* name;
    bool storeAway;
    std::vector<std::string> failed;
    std::size_t groupsTried;
  };
  for (const Case& c :
       {Case{"one bad document", false, {"bad"}, 2 + 3}, Case{"store away", true, {"a", "bad", "c"}, 2}}) {
    SCOPED_TRACE(c.name);
    HeldStore store;
    store.failWith = [&](const std::vector<const backend::Document*>& group) {
      if (group.size() == 1 && group.front()->uid == "first") {
        return;
      }
      for (const backend::Document* document : group) {
        if (c.storeAway) {
          store.groups.push_back({});
          throw backend::StoreUnavailable("database: connection lost");
        }
        if (document->uid == "bad") {
          store.groups.push_back({});
          throw std::runtime_error("database: bad value");
        }
      }
    };
    backend::DocumentWriteGroups groups(1, 256, [&](const auto& group) { store(group); });
    std::mutex failedMutex;
    std::set<std::string> failed;
    std::vector<std::thread> writers;
    auto write = [&](const std::string& uid) {
      writers.emplace_back([&, uid] {
        try {
          groups.Write(DocumentOf(uid, 1));
        } catch (const std::runtime_error&) {
          std::lock_guard lock(failedMutex);
          failed.insert(uid);
        }
      });
    };
    write("first");
    store.WaitForFirstGroup();
    for (const char* uid : {"a", "bad", "c"}) {
      write(uid);
    }
    WaitUntilQueued(groups, 3);
    store.LetGo();
    for (std::thread& writer : writers) {
      writer.join();
    }
    EXPECT_EQ(failed, std::set<std::string>(c.failed.begin(), c.failed.end()));
    EXPECT_EQ(store.groups.size(), c.groupsTried);
  }
}

// Many players writing at once, a few writes each, one after another as the game does: each
// player's last write is what was written last for them, and none is lost.
TEST(DocumentWriteGroupsTest, EachPlayersLastWriteIsWrittenLast) {
  std::mutex mutex;
  std::map<std::string, int> stored;
  int groupsWritten = 0;
  backend::DocumentWriteGroups groups(2, 8, [&](const std::vector<const backend::Document*>& group) {
    std::lock_guard lock(mutex);
    EXPECT_LE(group.size(), 8u);
    for (const backend::Document* document : group) {
      stored[document->uid] = document->score;
    }
    ++groupsWritten;
  });
  constexpr int kPlayers = 32;
  constexpr int kWritesEach = 50;
  std::vector<std::thread> players;
  for (int player = 0; player < kPlayers; ++player) {
    players.emplace_back([&, player] {
      for (int score = 1; score <= kWritesEach; ++score) {
        groups.Write(DocumentOf("p" + std::to_string(player), score));
      }
    });
  }
  for (std::thread& player : players) {
    player.join();
  }
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kPlayers));
  for (const auto& [uid, score] : stored) {
    EXPECT_EQ(score, kWritesEach) << uid;
  }
  EXPECT_EQ(groups.Waiting(), 0u);
}

}  // namespace
}  // namespace backend_test
