// Backend throughput: document writes from 32 concurrent loopback clients (answered
// writes flushed to the disk, the default, and not), the same load on the bare
// cpp-httplib + SQLite probe server when CAPY_SERVER_PROBE_PORT names its port, and
// computing the leaderboard value over a million stored documents; and the server's memory
// before and after 4 connections send 100,000 headers of 1 KB each.
//
//   /tmp/capy-probes/server_probe 18080 /tmp/probe.db 64 &
//   CAPY_SERVER_PROBE_PORT=18080 build/release/bench/backend_bench --benchmark_filter=Writes

#include "../tests/common/TempFolder.h"
#include "backend/Document.h"
#include "backend/Log.h"
#include "backend/RemoteValues.h"
#include "backend/Secrets.h"
#include "backend/Server.h"
#include "backend/SqliteStorage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 32;
constexpr int kWritesPerClient = 200;
constexpr int kRankedDocuments = 1000000;

// The benchmark's database lives in a folder of its own, removed afterwards.
class TempFolder : public capy_test::TempFolder {
 public:
  TempFolder() : capy_test::TempFolder("capy-bench") {}
};

struct Writer {
  std::string uid;
  std::string token;
  std::unique_ptr<httplib::Client> client;
};

Writer SignedInWriter(int port) {
  Writer writer;
  writer.client = std::make_unique<httplib::Client>("127.0.0.1", port);
  writer.client->set_tcp_nodelay(true);  // as libcurl, the game's client, does
  writer.client->set_keep_alive(true);   // and keeps its connection
  auto answer = writer.client->Post("/v1/auth/anonymous", "", "application/json");
  if (!answer || answer->status != 200) {
    throw std::runtime_error("sign-in failed");
  }
  const auto body = nlohmann::json::parse(answer->body);
  writer.uid = body.at("uid");
  writer.token = body.at("token");
  return writer;
}

// The probe server has no users: any id and token will do.
Writer ProbeWriter(int port, int index) {
  Writer writer;
  writer.client = std::make_unique<httplib::Client>("127.0.0.1", port);
  writer.client->set_tcp_nodelay(true);
  writer.client->set_keep_alive(true);
  writer.uid = "u" + std::to_string(index);
  writer.token = std::string(64, 'a');
  return writer;
}

// Returns how many writes failed.
int WriteDocuments(Writer& writer, int firstScore) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + writer.token}};
  const std::string path = "/v1/documents/data/" + writer.uid;
  int failures = 0;
  for (int n = 0; n < kWritesPerClient; ++n) {
    const nlohmann::json document = {{"uid", writer.uid}, {"displayName", "Capybara"}, {"avatarId", 3},  {"accId", 300},
                                     {"toolId", 1000},    {"score", firstScore + n},   {"country", "vn"}};
    auto answer = writer.client->Put(path.c_str(), headers, document.dump(), "application/json");
    if (!answer || answer->status != 200) {
      ++failures;
    }
  }
  return failures;
}

// Every writer writes its own document kWritesPerClient times, all at once. Each opens its
// connection first, one after another: the probe server keeps cpp-httplib's listen backlog
// of 5, which 32 connections at once would overflow.
void RunWriters(benchmark::State& state, std::vector<Writer>& writers) {
  for (Writer& writer : writers) {
    writer.client->Get("/probe");
  }
  std::atomic<int> failures = 0;
  int round = 0;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (Writer& writer : writers) {
      threads.emplace_back(
          [&writer, &failures, round] { failures += WriteDocuments(writer, round * kWritesPerClient); });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    ++round;
  }
  writers.clear();
  if (failures > 0) {
    state.SkipWithError("some writes were refused");
  }
  state.SetItemsProcessed(state.iterations() * kClients * kWritesPerClient);
  state.counters["writes_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kClients * kWritesPerClient), benchmark::Counter::kIsRate);
}

// Argument: 1 for durable writes (synchronous=FULL, the default), 0 for NORMAL.
void BM_DocumentWrites32Clients(benchmark::State& state) {
  backend::Log()->set_level(spdlog::level::warn);
  TempFolder folder;
  backend::ServerOptions options;
  options.databasePath = (folder.path / "bench.db").string();
  options.configPath = (folder.path / "config.json").string();
  options.durableWrites = state.range(0) != 0;
  // The writers all sign in from one address at the start.
  std::ofstream(options.configPath) << R"({"values": {}, "limits": {"signInBurst": 1000}})";
  backend::Server server(options);
  if (!server.Start()) {
    state.SkipWithError("backend did not start");
    return;
  }
  std::vector<Writer> writers;
  for (int c = 0; c < kClients; ++c) {
    writers.push_back(SignedInWriter(server.Port()));
  }
  RunWriters(state, writers);
}
BENCHMARK(BM_DocumentWrites32Clients)->ArgName("durable")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProbeServerWrites32Clients(benchmark::State& state) {
  const char* port = std::getenv("CAPY_SERVER_PROBE_PORT");
  if (!port) {
    state.SkipWithError("CAPY_SERVER_PROBE_PORT is not set (start /tmp/capy-probes/server_probe first)");
    return;
  }
  std::vector<Writer> writers;
  for (int c = 0; c < kClients; ++c) {
    writers.push_back(ProbeWriter(std::atoi(port), c));
  }
  RunWriters(state, writers);
}
BENCHMARK(BM_ProbeServerWrites32Clients)->UseRealTime()->Unit(benchmark::kMillisecond);

// Resident memory of this process in MB.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Sends a request head of `headers` headers of 1 KB, one header at a time, until the server
// stops taking them.
void SendHeaderFlood(int port, int headers) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<std::uint16_t>(port));
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0) {
    const std::string head = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    bool open = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    const std::string value(1000, 'a');
    for (int i = 0; open && i < headers; ++i) {
      const std::string header = "X-Filler-" + std::to_string(i) + ": " + value + "\r\n";
      open = ::send(fd, header.data(), header.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(header.size());
    }
    ::send(fd, "\r\n", 2, MSG_NOSIGNAL);
    char answer[256];
    ::recv(fd, answer, sizeof(answer), 0);
  }
  ::close(fd);
}

void BM_HeaderFloodMemory(benchmark::State& state) {
  backend::Log()->set_level(spdlog::level::warn);
  TempFolder folder;
  backend::ServerOptions options;
  options.databasePath = (folder.path / "bench.db").string();
  backend::Server server(options);
  if (!server.Start()) {
    state.SkipWithError("backend did not start");
    return;
  }
  httplib::Client probe("127.0.0.1", server.Port());
  probe.Get("/probe");
  const double before = ResidentMegabytes();
  double peak = before;
  for (auto _ : state) {
    std::vector<std::thread> floods;
    for (int c = 0; c < 4; ++c) {
      floods.emplace_back([&server] { SendHeaderFlood(server.Port(), 100000); });
    }
    for (std::thread& flood : floods) {
      flood.join();
    }
    peak = std::max(peak, ResidentMegabytes());
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double after = ResidentMegabytes();
  const bool answering = static_cast<bool>(probe.Get("/probe"));
  state.counters["rss_before_mb"] = before;
  state.counters["rss_peak_mb"] = peak;
  state.counters["rss_after_mb"] = after;
  state.counters["after_over_before"] = after / before;
  if (!answering) {
    state.SkipWithError("the server stopped answering");
  }
}
BENCHMARK(BM_HeaderFloodMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

std::vector<backend::Document> ManyDocuments(int count) {
  std::vector<backend::Document> documents(static_cast<std::size_t>(count));
  std::uint32_t seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    backend::Document& document = documents[static_cast<std::size_t>(i)];
    document.uid = "u" + std::to_string(i);
    document.displayName = "Capybara";
    document.avatarId = i % 40;
    document.accId = 300;
    document.toolId = 1000;
    document.score = static_cast<std::int32_t>(seed % 100000);
    document.country = "vn";
  }
  return documents;
}

void BM_RankingDataOverAMillionDocuments(benchmark::State& state) {
  backend::Log()->set_level(spdlog::level::warn);
  TempFolder folder;
  backend::SqliteStorage storage((folder.path / "bench.db").string());
  storage.PutDocuments(ManyDocuments(kRankedDocuments));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string ranking = backend::RankingDataText(storage);
    bytes = ranking.size();
    benchmark::DoNotOptimize(ranking.data());
  }
  state.counters["value_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RankingDataOverAMillionDocuments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
