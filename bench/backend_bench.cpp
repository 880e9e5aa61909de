// Backend throughput: document writes from 32 concurrent loopback clients, and computing
// the leaderboard value over a million stored documents.

#include "backend/Document.h"
#include "backend/Log.h"
#include "backend/RemoteValues.h"
#include "backend/Secrets.h"
#include "backend/Server.h"
#include "backend/Storage.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 32;
constexpr int kWritesPerClient = 200;
constexpr int kRankedDocuments = 1000000;

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "capy-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

struct Writer {
    std::string uid;
    std::string token;
    std::unique_ptr<httplib::Client> client;
};

Writer SignedInWriter(int port)
{
    Writer writer;
    writer.client = std::make_unique<httplib::Client>("127.0.0.1", port);
    writer.client->set_tcp_nodelay(true); // as libcurl, the game's client, does
    auto answer = writer.client->Post("/v1/auth/anonymous", "", "application/json");
    if (!answer || answer->status != 200) {
        throw std::runtime_error("sign-in failed");
    }
    const auto body = nlohmann::json::parse(answer->body);
    writer.uid = body.at("uid");
    writer.token = body.at("token");
    return writer;
}

// Returns how many writes failed.
int WriteDocuments(Writer& writer, int firstScore)
{
    const httplib::Headers headers = {{"Authorization", "Bearer " + writer.token}};
    const std::string path = "/v1/documents/data/" + writer.uid;
    int failures = 0;
    for (int n = 0; n < kWritesPerClient; ++n) {
        const nlohmann::json document = {
            {"uid", writer.uid}, {"displayName", "Capybara"}, {"avatarId", 3},  {"accId", 300},
            {"toolId", 1000},    {"score", firstScore + n},   {"country", "vn"}};
        auto answer = writer.client->Put(path.c_str(), headers, document.dump(), "application/json");
        if (!answer || answer->status != 200) {
            ++failures;
        }
    }
    return failures;
}

void BM_DocumentWrites32Clients(benchmark::State& state)
{
    backend::Log()->set_level(spdlog::level::warn);
    TempFolder folder;
    backend::ServerOptions options;
    options.databasePath = (folder.path / "bench.db").string();
    backend::Server server(options);
    if (!server.Start()) {
        state.SkipWithError("backend did not start");
        return;
    }
    std::vector<Writer> writers;
    for (int c = 0; c < kClients; ++c) {
        writers.push_back(SignedInWriter(server.Port()));
    }
    std::atomic<int> failures = 0;
    int round = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (Writer& writer : writers) {
            threads.emplace_back([&writer, &failures, round] {
                failures += WriteDocuments(writer, round * kWritesPerClient);
            });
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
        static_cast<double>(state.iterations() * kClients * kWritesPerClient),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DocumentWrites32Clients)->UseRealTime()->Unit(benchmark::kMillisecond);

std::vector<backend::Document> ManyDocuments(int count)
{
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

void BM_RankingDataOverAMillionDocuments(benchmark::State& state)
{
    backend::Log()->set_level(spdlog::level::warn);
    TempFolder folder;
    backend::Storage storage((folder.path / "bench.db").string());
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

} // namespace

BENCHMARK_MAIN();
