#pragma once

#include <optional>
#include <string>

namespace platform {

// The extras the app was launched with. On a phone they come with the activity's launch
// intent (a launcher shortcut adds "scene_name"); on desktop the command line sets them.
class LaunchIntent {
 public:
  static constexpr const char* kSceneNameExtra = "scene_name";

  // The text extra of that name, or nullopt when the launch carried none.
  static std::optional<std::string> GetStringExtra(const std::string& name);
  static void SetStringExtra(const std::string& name, std::string value);
  static void Clear();
};

}  // namespace platform
