/*
 * Opens a shared library and looks up its functions by name, remembering the first one missing, so
 * that a caller can ask for them all and check once at the end.
 */
#include "platform/LateLibrary.h"

#include <dlfcn.h>

#include "engine/Log.h"

namespace platform {

LateLibrary::LateLibrary(const char* file, const std::string& purpose) : file_(file), purpose_(purpose) {
  handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    engine::Log::Errorf("{}: {} cannot be opened ({})", purpose, file, why ? why : "?");
  }
}

void* LateLibrary::Symbol(const char* name) {
  void* symbol = handle_ ? ::dlsym(handle_, name) : nullptr;
  // Keeps the caller's pointer, not a copy, so the name must outlive this object, as a string
  // literal does.
  if (!symbol && !firstMissing_) firstMissing_ = name;
  return symbol;
}

bool LateLibrary::FoundAll() const {
  if (!handle_) return false;
  if (!firstMissing_) return true;
  engine::Log::Errorf("{}: {} lacks {}, a function the game calls", purpose_, file_, firstMissing_);
  return false;
}

}  // namespace platform
