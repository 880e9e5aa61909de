#pragma once

#include <string>

namespace platform {

// A shared library opened when the game first needs it rather than at start, so that a start
// maps neither it nor the libraries under it. It stays open for the rest of the process.
class LateLibrary {
 public:
  // Opens `file` (a name such as "libcurl.so.4"); on failure logs one line, "<purpose>: <file>
  // cannot be opened (<why>)", and holds nothing.
  LateLibrary(const char* file, const std::string& purpose);

  bool opened() const { return handle_ != nullptr; }

  // Points `function` at the library's `name`, or at nothing when it lacks it.
  template <typename Function>
  void Find(const char* name, Function& function) {
    function = reinterpret_cast<Function>(Symbol(name));
  }

  // True when the library opened and had every function asked for; otherwise logs once
  // "<purpose>: <file> lacks <name>, a function the game calls" for the first one missing.
  bool FoundAll() const;

 private:
  void* Symbol(const char* name);

  const char* file_;
  std::string purpose_;
  void* handle_ = nullptr;
  const char* firstMissing_ = nullptr;
};

}  // namespace platform
