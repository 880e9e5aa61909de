/*
 * Sends log lines to standard error through one spdlog logger, built on first use, and then hands
 * the same line to the observer if one is set. Silencing debug output affects only the printing:
 * the observer still gets those lines.
 */
#include "engine/Log.h"

#include <mutex>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

std::mutex observerMutex;
Log::Observer observer;
bool debugEnabled = true;

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("game", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    created->set_pattern("[%L] %v");
    // A new spdlog logger starts at info level, which would drop debug lines.
    created->set_level(spdlog::level::debug);
    return created;
  }();
  return *logger;
}

void Notify(Log::Level level, std::string_view line) {
  // The observer runs under this non-recursive mutex, so it must not log or call SetObserver
  // itself.
  std::lock_guard lock(observerMutex);
  if (observer) observer(level, line);
}

}  // namespace

void Log::Debug(std::string_view line) {
  if (debugEnabled) Logger().debug(line);
  Notify(Level::Debug, line);
}

void Log::Error(std::string_view line) {
  Logger().error(line);
  Notify(Level::Error, line);
}

void Log::SetDebugEnabled(bool enabled) { debugEnabled = enabled; }

Log::Observer Log::SetObserver(Observer newObserver) {
  std::lock_guard lock(observerMutex);
  Observer previous = std::move(observer);
  observer = std::move(newObserver);
  return previous;
}

}  // namespace engine
