#pragma once

#include <string>

namespace engine {

// The name of the program's own folder under the user's data and cache folders. The program
// gives it once at its start, before anything keeps a file; the engine has none of its own.
class AppFolderName {
 public:
  static void Set(std::string name);
  // The name set, else "engine-app", and the first folder asked for without one is reported.
  static std::string Get();
};

}  // namespace engine
