#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// What the player did with the share sheet.
enum class ShareResult { Unknown, Shared, NotShared };

const char* ShareResultName(ShareResult result);

// One picture offered to other apps, with its subject, text and link.
struct ShareRequest {
  std::filesystem::path file;
  std::string subject;
  std::string text;
  std::string url;
};

// The system's share sheet. The desktop has none: the stand-in logs the request (the
// picture stays in its file for the player to pass on) and, after the time a sheet would
// be up, answers through the callback on the main thread, as shared unless told otherwise.
class ShareSheet {
 public:
  using Callback = std::function<void(ShareResult result, const std::string& chosenApp)>;

  static constexpr float kDefaultAnswerSeconds = 1.0f;

  static void Share(const ShareRequest& request, Callback callback);

  // For tests: how the next sheets answer, and after how long (real time).
  static void SetAnswer(ShareResult result, std::string chosenApp);
  static void SetAnswerSeconds(float seconds);
  static int requests();
  static const ShareRequest& lastRequest();
  static void Reset();
};

}  // namespace platform
