/*
 * Holds one shared set of ad settings behind a mutex. LoadFromDataFolder passes the file's text to
 * Parse, which starts from the defaults and overrides the fields it can read, and Set then swaps
 * in the whole result. Get hands out copies, so a caller's values do not change while it uses
 * them.
 */
#include "platform/AdSimulationSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace platform {
namespace {

std::mutex settingsMutex;
AdSimulationSettings::Values settings;

double ClampSeconds(double seconds) {
  // std::clamp would let NaN through, since comparisons with it are false. Infinity also becomes 0
  // here, while a finite 5000 becomes 3600.
  if (!std::isfinite(seconds)) return 0.0;
  return std::clamp(seconds, 0.0, AdSimulationSettings::kMaxSeconds);
}

// Reads one number in [low, high] into target; a bad value is noted and leaves it alone.
void ReadNumber(const nlohmann::json& object, const char* key, double low, double high, double& target,
                std::vector<std::string>& problems) {
  auto found = object.find(key);
  if (found == object.end()) return;
  // The type test must come first, because get<double> throws on a value such as a string.
  if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() < low ||
      found->get<double>() > high) {
    problems.push_back(std::string(key) + " " + found->dump());
    return;
  }
  target = found->get<double>();
}

void ReadBool(const nlohmann::json& object, const char* key, bool& target, std::vector<std::string>& problems) {
  auto found = object.find(key);
  if (found == object.end()) return;
  if (!found->is_boolean()) {
    problems.push_back(std::string(key) + " " + found->dump());
    return;
  }
  target = found->get<bool>();
}

}  // namespace

AdSimulationSettings::Values AdSimulationSettings::Get() {
  std::lock_guard lock(settingsMutex);
  return settings;
}

void AdSimulationSettings::Set(const Values& values) {
  std::lock_guard lock(settingsMutex);
  settings = values;
}

// Set takes the lock itself. Locking here as well would deadlock, as std::mutex is not recursive.
void AdSimulationSettings::Reset() { Set(Values{}); }

void AdSimulationSettings::SetFillPercent(double percent) {
  std::lock_guard lock(settingsMutex);
  settings.fillPercent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 100.0;
}

void AdSimulationSettings::SetLatencySeconds(double seconds) {
  std::lock_guard lock(settingsMutex);
  settings.latencySeconds = ClampSeconds(seconds);
}

void AdSimulationSettings::SetDisplayFails(bool fails) {
  std::lock_guard lock(settingsMutex);
  settings.displayFails = fails;
}

bool AdSimulationSettings::RollFill() {
  // Get releases the lock on return, so it is not held during the random draw.
  double fill = Get().fillPercent;
  if (fill >= 100.0) return true;
  if (fill <= 0.0) return false;
  // At a fill of 30, a draw of 12.5 gets an ad and a draw of 30 does not.
  return engine::Random::Range(0.0f, 100.0f) < static_cast<float>(fill);
}

AdSimulationSettings::Values AdSimulationSettings::Parse(std::string_view text) {
  Values values;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so takes the same path as an array or a number.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) {
    engine::Log::Errorf("{} is not a JSON object; the ad network keeps its defaults", kFileName);
    return values;
  }
  std::vector<std::string> problems;
  ReadNumber(parsed, "fill", 0.0, 100.0, values.fillPercent, problems);
  ReadNumber(parsed, "latency", 0.0, kMaxSeconds, values.latencySeconds, problems);
  ReadBool(parsed, "display_fail", values.displayFails, problems);
  ReadNumber(parsed, "closable_after", 0.0, kMaxSeconds, values.closableAfterSeconds, problems);
  ReadNumber(parsed, "reward_at", 0.0, kMaxSeconds, values.rewardAfterSeconds, problems);
  ReadNumber(parsed, "init_delay", 0.0, kMaxSeconds, values.initDelaySeconds, problems);
  if (!problems.empty()) {
    std::string list;
    // A fill of 150 and a latency of true are listed as "fill 150, latency true".
    for (const std::string& problem : problems) list += (list.empty() ? "" : ", ") + problem;
    engine::Log::Errorf("{}: ignored bad values ({}); they keep their defaults", kFileName, list);
  }
  return values;
}

void AdSimulationSettings::LoadFromDataFolder() {
  std::optional<std::filesystem::path> path = engine::DataFolder::FileNamed(kFileName);
  std::ifstream file = path ? std::ifstream(*path, std::ios::binary) : std::ifstream();
  // A file that cannot be opened counts as missing. Values set earlier are dropped for the
  // defaults.
  if (!path || !file) {
    Reset();
    return;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Set(Parse(text));
}

}  // namespace platform
