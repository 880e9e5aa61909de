#pragma once

#include <string>

namespace platform {

// What the platform reports about the installed app. On a phone this is the package the
// system launched; on desktop it is a setting that starts at the game's own identifier.
class AppInfo {
 public:
  static constexpr const char* kDefaultPackageIdentifier = "com.velmoran.capybaratofu";

  static std::string PackageIdentifier();
  static void SetPackageIdentifier(std::string identifier);
};

}  // namespace platform
