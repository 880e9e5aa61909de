#include "engine/Screenshots.h"

#include "engine/Log.h"

namespace engine {
namespace {
Screenshots::Handler handler;
}

void Screenshots::SetHandler(Handler newHandler) { handler = std::move(newHandler); }

bool Screenshots::Take(const std::filesystem::path& file) {
  if (!handler) {
    Log::Errorf("Cannot save {}: nothing is drawing frames", file.string());
    return false;
  }
  return handler(file);
}

}  // namespace engine
