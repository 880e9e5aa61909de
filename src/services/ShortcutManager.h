#pragma once

#include <map>
#include <string>

#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class Inspector;
}

// The launcher shortcut "Uninstall" (in the system's language), and what a launch from it
// means: the game opens its own "Uninstall" scene, from which the system's settings page of
// the app can be reached.
class ShortcutManager : public Singleton<ShortcutManager> {
  ENGINE_COMPONENT(ShortcutManager, Singleton<ShortcutManager>)

 public:
  static constexpr const char* kShortcutId = "dynamic_shortcuts_1";
  static constexpr const char* kShortcutLabel = "Test";
  static constexpr const char* kUninstallScene = "Uninstall";
  static constexpr const char* kSettingsAction = "android.settings.APPLICATION_DETAILS_SETTINGS";
  static constexpr const char* kEnglishText = "Uninstall";

  // The shortcut's text by system language; a language missing here reads the English one.
  static const std::map<std::string, std::string> translations;

  static void CreateShortcut(const std::string& id, const std::string& label, const std::string& description,
                             const std::string& sceneName);
  static std::string GetUninstallTextBySystemLanguage();
  static std::string GetUninstallText(const std::string& language);
  // The launch carried a non-empty "scene_name".
  static bool CheckShortcutAction();
  static void OpenSettings();
  // What picking the shortcut does while the game runs: the uninstall scene opens.
  static void OpenUninstallScene();

  void Start() override;
  void Inspect(engine::Inspector& inspector) override;
};
