/*
 * Registers one launcher shortcut at start-up and offers static helpers around it. Start looks up
 * the shortcut's text for the system language in a fixed table and hands it, with the target
 * scene's name, to the platform's shortcut handler. Other helpers tell whether a launch carried a
 * scene name, load the uninstall scene or open the app's settings page. The helpers keep nothing
 * between calls, so they need no particular order and no instance.
 */
#include "services/ShortcutManager.h"

#include <exception>
#include <optional>

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/AppInfo.h"
#include "platform/LaunchIntent.h"
#include "platform/SettingsPage.h"
#include "platform/ShortcutHandler.h"
#include "platform/SystemLanguage.h"
#include "services/FirebaseController.h"

// Keys are matched exactly, case included, so a language is found only if it is spelled here as
// SystemLanguage returns it. "Unknown" reads the same text as the fallback.
const std::map<std::string, std::string> ShortcutManager::translations{
    {"Afrikaans", "Deïnstalleer"},
    {"Arabic", "إلغاء التثبيت"},
    {"Basque", "Desinstalatu"},
    {"Belarusian", "Выдаліць"},
    {"Bulgarian", "Деинсталиране"},
    {"Catalan", "Desinstal·lar"},
    {"ChineseSimplified", "卸载"},
    {"ChineseTraditional", "卸載"},
    {"Czech", "Odinstalovat"},
    {"Danish", "Afinstaller"},
    {"Dutch", "Verwijderen"},
    {"English", "Uninstall"},
    {"Estonian", "Desinstalli"},
    {"Faroese", "Avinstallera"},
    {"Finnish", "Poista asennus"},
    {"French", "Désinstaller"},
    {"German", "Deinstallieren"},
    {"Greek", "Απεγκατάσταση"},
    {"Hebrew", "הסרת התקנה"},
    {"Hungarian", "Eltávolítás"},
    {"Icelandic", "Afsetja"},
    {"Indonesian", "Hapus instalasi"},
    {"Italian", "Disinstalla"},
    {"Japanese", "アンインストール"},
    {"Korean", "제거"},
    {"Latvian", "Atinstalēt"},
    {"Lithuanian", "Pašalinti"},
    {"Norwegian", "Avinstaller"},
    {"Polish", "Odinstaluj"},
    {"Portuguese", "Desinstalar"},
    {"Romanian", "Dezinstalare"},
    {"Russian", "Удалить"},
    {"SerboCroatian", "Deinstaliraj"},
    {"Slovak", "Odinštalovať"},
    {"Slovenian", "Odstrani"},
    {"Spanish", "Desinstalar"},
    {"Swedish", "Avinstallera"},
    {"Thai", "ถอนการติดตั้ง"},
    {"Turkish", "Kaldır"},
    {"Ukrainian", "Видалити"},
    {"Vietnamese", "Gỡ cài đặt"},
    {"Unknown", "Uninstall"},
};

void ShortcutManager::Start() {
  CreateShortcut(kShortcutId, kShortcutLabel, GetUninstallTextBySystemLanguage(), kUninstallScene);
}

void ShortcutManager::CreateShortcut(const std::string& id, const std::string& label, const std::string& description,
                                     const std::string& sceneName) {
  platform::ShortcutHandler::createShortcut(id, label, description, sceneName);
}

std::string ShortcutManager::GetUninstallTextBySystemLanguage() {
  return GetUninstallText(platform::SystemLanguage::Current());
}

std::string ShortcutManager::GetUninstallText(const std::string& language) {
  auto found = translations.find(language);
  // "French" gives "Désinstaller"; a name without an entry, such as "Welsh", gives the English
  // text, so the shortcut never gets an empty description.
  return found == translations.end() ? kEnglishText : found->second;
}

bool ShortcutManager::CheckShortcutAction() {
  std::optional<std::string> sceneName =
      platform::LaunchIntent::GetStringExtra(platform::LaunchIntent::kSceneNameExtra);
  // A missing extra and an empty one both answer false. The name is not compared with
  // kUninstallScene, so a launch naming another scene answers true as well.
  return sceneName && !sceneName->empty();
}

void ShortcutManager::OpenSettings() {
  // Sent before the page is opened, so the attempt is reported even when opening fails. Without a
  // FirebaseController the event is dropped and the page is still tried.
  if (FirebaseController* firebase = FirebaseController::Existing()) firebase->TrackEvent("uninstall_open_settings");
  try {
    // Android's details page learns which app to show from a "package:" URI. A std::exception
    // thrown here ends in the log instead of reaching the button that called.
    platform::SettingsPage::Open(kSettingsAction, "package:" + platform::AppInfo::PackageIdentifier());
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Error opening settings: ") + error.what());
  }
}

void ShortcutManager::OpenUninstallScene() { engine::SceneManager::LoadScene(kUninstallScene); }

void ShortcutManager::Inspect(engine::Inspector& inspector) {
  Singleton<ShortcutManager>::Inspect(inspector);
  inspector.Field("uninstallText", GetUninstallTextBySystemLanguage());
  inspector.Field("shortcutLaunch", CheckShortcutAction());
  inspector.Operation("OpenUninstallScene", [] { OpenUninstallScene(); });
  inspector.Operation("OpenSettings", [] { OpenSettings(); });
}
