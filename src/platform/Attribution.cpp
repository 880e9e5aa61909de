/*
 * Holds a process-wide started flag and writes revenue reports to a file. Initialize sets the flag
 * and Reset clears it, while TrackAdRevenue works without consulting it. Each report opens the
 * file anew, so no stream is kept between calls.
 */
#include "platform/Attribution.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace platform {
namespace {
bool initialized = false;
}  // namespace

void Attribution::Initialize(const Config& config) {
  // An empty token is only logged; the flag is still set below.
  if (config.appToken.empty()) engine::Log::Error("Attribution started without an app token");
  engine::Log::Debugf("Attribution started ({}, log level {})", config.environment, config.logLevel);
  initialized = true;
}

bool Attribution::IsInitialized() { return initialized; }

void Attribution::Reset() { initialized = false; }

bool Attribution::TrackAdRevenue(const AdRevenue& report) {
  // JSON has no form for infinity or NaN: the library would write null in place of the amount.
  if (!std::isfinite(report.revenue)) {
    engine::Log::Errorf("Attribution refused an ad revenue of {} from {}", report.revenue, report.network);
    return false;
  }
  nlohmann::json line = {{"source", report.source},       {"network", report.network},
                         {"unit", report.adUnit},         {"format", report.format},
                         {"placement", report.placement}, {"revenue", report.revenue},
                         {"currency", report.currency},   {"time", engine::WallClock::UnixSeconds()}};
  std::optional<std::filesystem::path> path = engine::DataFolder::FileNamed(kFileName);
  if (!path) return false;
  std::ofstream file(*path, std::ios::binary | std::ios::app);
  file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // The stream's state covers a failed open as well as a failed write.
  if (!file) {
    engine::Log::Errorf("Cannot record ad revenue in {}", path->string());
    return false;
  }
  return true;
}

}  // namespace platform
