#pragma once

#include <optional>
#include <string>

namespace platform {

// The language the system is set to, by name ("Portuguese", "ChineseSimplified", "Unknown").
// On desktop it comes from the locale variables (LC_ALL, LC_MESSAGES, LANG, in that order);
// a test may set it instead.
class SystemLanguage {
 public:
  static constexpr const char* kUnknown = "Unknown";

  static std::string Current();
  // The language of a locale name such as "pt_BR.UTF-8" or "zh_TW"; "Unknown" for "C",
  // "POSIX", an empty name or a language we have no name for.
  static std::string FromLocale(const std::string& locale);
  static void SetOverride(std::optional<std::string> language);
};

}  // namespace platform
