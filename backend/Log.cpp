/*
 * Creates the logger on first use, reusing one already registered under that name, since spdlog
 * refuses a duplicate.
 */
#include "backend/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace backend {

std::shared_ptr<spdlog::logger> Log() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    if (auto existing = spdlog::get("backend")) {
      return existing;
    }
    return spdlog::stderr_color_mt("backend");
  }();
  return logger;
}

}  // namespace backend
