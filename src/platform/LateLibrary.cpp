#include "platform/LateLibrary.h"

#include <dlfcn.h>

#include "engine/Log.h"

namespace platform {

LateLibrary::LateLibrary(const char* file, const std::string& purpose) {
  handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    engine::Log::Errorf("{}: {} cannot be opened ({})", purpose, file, why ? why : "?");
  }
}

void* LateLibrary::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace platform
