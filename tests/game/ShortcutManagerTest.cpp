/*
 * Follows the path from a system locale to the shortcut's text. A locale string gives a language
 * name, the name picks the uninstall text, and starting the manager publishes a shortcut with that
 * text as its description. The first two tests check the lookups from tables; the last runs the
 * whole path through the static language override and shortcut handler, and puts both back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ShortcutHandler.h"
#include "platform/SystemLanguage.h"
#include "services/ShortcutManager.h"

namespace {

TEST(ShortcutManager, TheShortcutTextFollowsTheSystemLanguageAndFallsBackToEnglish) {
  struct Case {
    const char* language;
    const char* text;
  };
  // The name must match an entry exactly: plain "Chinese" gets the English text although both of
  // its scripts have their own.
  for (const Case& c :
       {Case{"Portuguese", "Desinstalar"}, Case{"Spanish", "Desinstalar"}, Case{"Faroese", "Avinstallera"},
        Case{"ChineseSimplified", "卸载"}, Case{"ChineseTraditional", "卸載"}, Case{"Chinese", "Uninstall"},
        Case{"Hindi", "Uninstall"}, Case{"Unknown", "Uninstall"}, Case{"", "Uninstall"}}) {
    EXPECT_EQ(ShortcutManager::GetUninstallText(c.language), c.text) << c.language;
  }
  EXPECT_EQ(ShortcutManager::translations.size(), 42u) << "41 languages and the undetermined one";
}

TEST(ShortcutManager, TheDesktopLocaleNamesTheLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (const Case& c :
       {Case{"pt_BR.UTF-8", "Portuguese"}, Case{"es_ES", "Spanish"}, Case{"es", "Spanish"},
        Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"zh_CN.GB2312", "ChineseSimplified"}, Case{"zh", "Chinese"},
        Case{"nb_NO", "Norwegian"}, Case{"sr_RS@latin", "SerboCroatian"}, Case{"C", "Unknown"},
        Case{"POSIX", "Unknown"}, Case{"", "Unknown"}, Case{"xx_YY", "Unknown"}}) {
    EXPECT_EQ(platform::SystemLanguage::FromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(ShortcutManager, StartingPublishesTheShortcutWithTheLocalizedTextAsItsDescription) {
  platform::ShortcutHandler::Clear();
  platform::SystemLanguage::SetOverride(platform::SystemLanguage::FromLocale("es_MX.UTF-8"));
  ShortcutManager manager;
  manager.Start();
  // The override is dropped before the checks, because a failing ASSERT leaves the test at once
  // and Spanish would stay set for later tests.
  platform::SystemLanguage::SetOverride(std::nullopt);
  std::optional<platform::ShortcutHandler::Shortcut> shortcut = platform::ShortcutHandler::LastShortcut();
  ASSERT_TRUE(shortcut.has_value());
  EXPECT_EQ(shortcut->id, "dynamic_shortcuts_1");
  EXPECT_EQ(shortcut->label, "Test");
  EXPECT_EQ(shortcut->description, "Desinstalar");
  EXPECT_EQ(shortcut->sceneName, "Uninstall");
  platform::ShortcutHandler::Clear();
}

}  // namespace
