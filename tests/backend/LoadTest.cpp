#include "BackendFixture.h"

#include "backend/Storage.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend_test {
namespace {

constexpr int kClients = 32;
constexpr int kUsersPerClient = 4;
constexpr int kTotalWrites = 10000;

using LoadTest = BackendTest;

// Every client of this test comes from 127.0.0.1. On a slow machine the server may still
// count connections the clients have just closed, and 32 busy clients then pass one
// address's share; this test is about lost writes, so that address may hold many.
constexpr const char* kOneBusyAddressConfig =
    R"({"values": {}, "limits": {"signInBurst": 100000, "maxConnectionsPerAddress": 1024}})";

// Each client thread owns a few users and cycles through them, so every user's document
// is overwritten many times; the last score written is the number of that write.
TEST_F(LoadTest, ConcurrentClientsLoseNoWrite) {
  WriteConfig(kOneBusyAddressConfig);
  StartServer();
  std::vector<std::vector<Credentials>> owned(kClients);
  for (auto& users : owned) {
    for (int i = 0; i < kUsersPerClient; ++i) {
      users.push_back(SignIn());
    }
  }

  std::vector<std::vector<int>> lastScore(kClients, std::vector<int>(kUsersPerClient, -1));
  std::atomic<int> failures = 0;
  std::mutex firstFailureLock;
  std::string firstFailure;
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      auto own = MakeClient();
      const int writes = kTotalWrites / kClients + (c < kTotalWrites % kClients ? 1 : 0);
      for (int n = 0; n < writes; ++n) {
        const int u = n % kUsersPerClient;
        const Credentials& user = owned[c][u];
        auto result = own->Put(("/v1/documents/data/" + user.uid).c_str(), Bearer(user.token),
                               DocumentFor(user.uid, n).dump(), "application/json");
        if (result && result->status == 200) {
          lastScore[c][u] = n;
        } else {
          ++failures;
          std::lock_guard<std::mutex> lock(firstFailureLock);
          if (firstFailure.empty()) {
            firstFailure = result ? "status " + std::to_string(result->status) + " " + result->body
                                  : "no answer: " + httplib::to_string(result.error());
          }
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }

  EXPECT_EQ(failures, 0) << "first failure: " << firstFailure;
  backend::Storage& storage = server->GetStorage();
  EXPECT_EQ(storage.TopDocuments(kClients * kUsersPerClient + 10).size(),
            static_cast<std::size_t>(kClients * kUsersPerClient));
  for (int c = 0; c < kClients; ++c) {
    for (int u = 0; u < kUsersPerClient; ++u) {
      const auto stored = storage.GetDocument(owned[c][u].uid);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->score, lastScore[c][u]);
    }
  }
}

}  // namespace
}  // namespace backend_test
