#pragma once

#include <optional>
#include <string>

namespace platform {

// The launcher shortcut plug-in. A phone publishes the shortcut, and picking it launches the
// app with the text extra "scene_name" = sceneName. On desktop the installed desktop entry
// carries the shortcut as its "Uninstall" action (which starts the game with
// --launch-scene Uninstall); here the call is only kept, so a test can read it.
class ShortcutHandler {
 public:
  struct Shortcut {
    std::string id;
    std::string label;
    std::string description;
    std::string sceneName;
  };

  static void createShortcut(const std::string& id, const std::string& label, const std::string& description,
                             const std::string& sceneName);
  // The last shortcut asked for; nullopt before any.
  static std::optional<Shortcut> LastShortcut();
  static void Clear();
};

}  // namespace platform
