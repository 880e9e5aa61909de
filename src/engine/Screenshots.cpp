/*
 * Passes screenshot requests to two handlers kept for the whole program. They are set and checked
 * separately, so one kind of screenshot can work while the other fails.
 */
#include "engine/Screenshots.h"

#include "engine/Log.h"

namespace engine {
namespace {
Screenshots::Handler handler;
Screenshots::ObjectHandler objectHandler;
}  // namespace

// Setting an empty function removes the handler, and Take then fails with its error line.
void Screenshots::SetHandler(Handler newHandler) { handler = std::move(newHandler); }

void Screenshots::SetObjectHandler(ObjectHandler newHandler) { objectHandler = std::move(newHandler); }

bool Screenshots::Take(const std::filesystem::path& file) {
  if (!handler) {
    Log::Errorf("Cannot save {}: nothing is drawing frames", file.string());
    return false;
  }
  return handler(file);
}

bool Screenshots::TakeOfObject(const GameObject& object, const std::filesystem::path& file) {
  if (!objectHandler) {
    Log::Errorf("Cannot save {}: nothing is drawing frames", file.string());
    return false;
  }
  return objectHandler(object, file);
}

}  // namespace engine
