#pragma once

#include <filesystem>

namespace engine {

// The folder that holds the running program's executable, so that the game finds the
// files installed beside it wherever it was installed or copied to.
class ProgramFolder {
 public:
  // Empty when the system cannot tell.
  static std::filesystem::path Path();
};

}  // namespace engine
