#pragma once

#include <memory>

namespace spdlog {
class logger;
}

namespace backend {

// The backend's own logger, named "backend", writing to stderr. Shared by every server
// in the process; tests may add sinks to it.
std::shared_ptr<spdlog::logger> Log();

}  // namespace backend
