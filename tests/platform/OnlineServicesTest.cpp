/*
 * Starts the game's online services with their embedded backend in a temporary data folder and
 * checks how many threads they use and how they recover from a damaged database. The fixture
 * points the process-wide data folder at the temporary one and undoes this at the end. Files that
 * a test needs are written before the services start, since they are read on the way up. A
 * separate sink on the backend's logger records its error lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "backend/Log.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "engine/DataFolder.h"
#include "platform/BackendClient.h"
#include "platform/OnlineCredentials.h"
#include "platform/OnlineServices.h"
#include "platform/OnlineTestSupport.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error lines of the embedded backend's own log while it lives.
class BackendErrors {
 public:
  // The sink must be attached before the action whose errors are to be counted.
  BackendErrors() { backend::Log()->sinks().push_back(sink_); }
  // The logger outlives this object, so the sink is taken out again; otherwise it would go on
  // collecting lines from later tests.
  ~BackendErrors() {
    auto& sinks = backend::Log()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> errors;
    for (const std::string& line : sink_->last_formatted()) {
      // Relies on the level being printed in square brackets in the formatted line.
      if (line.find("[error]") != std::string::npos) errors.push_back(line);
    }
    return errors;
  }

 private:
  // Keeps the last 64 lines; when more arrive, the oldest are lost. Ownership is shared with the
  // logger's list of sinks.
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
};

class OnlineServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::DataFolder::Set(folder.path()); }
  // The services go first, while the data folder they work in is still set and still exists.
  void TearDown() override {
    services.reset();
    engine::DataFolder::Reset();
  }

  void StartServices() {
    std::ofstream(folder.path() / "config.json") << R"({"values": {}})";
    platform::OnlineServices::Settings settings;
    settings.defaultConfigFile = folder.path() / "config.json";
    services = std::make_unique<platform::OnlineServices>(std::move(settings));
  }

  online_test::TempFolder folder;
  std::unique_ptr<platform::OnlineServices> services;
};

// The game once started a server's pool of 64 threads for its one player.
TEST_F(OnlineServicesTest, TheEmbeddedBackendAnswersOnAFewThreads) {
  StartServices();
  // Linux lists one entry per thread of the process in this directory, so the number of entries is
  // the number of threads.
  const auto threads = [] {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
  };
  const int before = threads();
  ASSERT_TRUE(services->Start());
  ASSERT_NE(services->embeddedServer(), nullptr);
  // Comparing with the count before the start leaves out threads that were already running. Four
  // more than the worker threads are allowed for the rest of the services.
  EXPECT_LE(threads() - before, platform::OnlineServices::kEmbeddedWorkerThreads + 4);
}

// A damaged database in the data folder once kept the game offline for good.
TEST_F(OnlineServicesTest, ADamagedEmbeddedDatabaseIsKeptAsideAndTheGameSignsInAgain) {
  // A file of 4096 equal bytes has no SQLite header, so it can't be opened as a database.
  const std::string damaged(4096, '\x7f');
  std::ofstream(folder.path() / platform::OnlineServices::kDatabaseFileName, std::ios::binary) << damaged;
  const std::string formerUid = "00112233445566778899aabbccddeeff";
  // The account on disk still looks usable, but the user it names is lost with the damaged
  // database.
  platform::OnlineCredentials{formerUid, std::string(64, 'b'), "embedded"}.Save(
      folder.path() / platform::OnlineServices::kCredentialsFileName);
  BackendErrors errors;
  StartServices();

  ASSERT_TRUE(services->Start());
  ASSERT_NE(services->client(), nullptr);
  EXPECT_EQ(errors.lines().size(), 1u);
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().rfind("backend.sqlite3.damaged-", 0) == 0) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  // The damaged file has to be kept byte for byte under its new name, not emptied or rewritten.
  EXPECT_EQ(ReadAll(aside.front()), damaged);

  platform::BackendClient& client = *services->client();
  std::promise<platform::BackendResult> written;
  // The document names the former user. It must succeed all the same and end up under the uid of
  // the new sign-in, which is why the storage is asked for client.uid() below.
  client.PutDocument({{"uid", formerUid},
                      {"displayName", "Capybara"},
                      {"avatarId", 1},
                      {"accId", 300},
                      {"toolId", 1000},
                      {"score", 12},
                      {"country", "us"}},
                     [&written](const platform::BackendResult& result) { written.set_value(result); });
  auto future = written.get_future();
  ASSERT_EQ(future.wait_for(15s), std::future_status::ready);
  platform::BackendResult result = future.get();
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_NE(client.uid(), formerUid);
  std::optional<backend::Document> stored = services->embeddedServer()->GetStorage().GetDocument(client.uid());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->score, 12);
}

}  // namespace
