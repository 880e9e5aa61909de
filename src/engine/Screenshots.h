#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// Saving the current frame as PNG. The presentation layer installs the handler; without
// one, a screenshot fails with an error line.
class Screenshots {
 public:
  using Handler = std::function<bool(const std::filesystem::path& file)>;

  static void SetHandler(Handler handler);
  static bool Take(const std::filesystem::path& file);
};

}  // namespace engine
