/*
 * Plays the part of a share sheet: Share records the request, then a delayed call hands the
 * configured answer to the callback. The settings are plain variables without a lock, shared by
 * the whole process.
 */
#include "platform/ShareSheet.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Tween.h"

namespace platform {
namespace {

constexpr const char* kDesktopApp = "desktop";

ShareResult answer_ = ShareResult::Shared;
std::string chosenApp_ = kDesktopApp;
float answerSeconds_ = ShareSheet::kDefaultAnswerSeconds;
int requests_ = 0;
ShareRequest last_;

}  // namespace

const char* ShareResultName(ShareResult result) {
  // Without a default case; Unknown and values outside the enum both end at the last return.
  switch (result) {
    case ShareResult::Shared:
      return "Shared";
    case ShareResult::NotShared:
      return "NotShared";
    case ShareResult::Unknown:
      break;
  }
  return "Unknown";
}

void ShareSheet::Share(const ShareRequest& request, Callback callback) {
  ++requests_;
  last_ = request;
  engine::Log::Debugf("Share sheet: {} with subject \"{}\", text \"{}\" and link {}", request.file.string(),
                      request.subject, request.text, request.url);
  // Copied now, so a later SetAnswer or Reset does not change the answer of a sheet already up.
  ShareResult result = answer_;
  std::string app = chosenApp_;
  // Unscaled: a sheet stays up for the same time whatever the game's clock does.
  engine::tween::DelayedCall(answerSeconds_, [callback = std::move(callback), result, app] {
    if (callback) callback(result, app);
  }).SetUpdate(true);
}

void ShareSheet::SetAnswer(ShareResult result, std::string chosenApp) {
  answer_ = result;
  chosenApp_ = std::move(chosenApp);
}

void ShareSheet::SetAnswerSeconds(float seconds) { answerSeconds_ = seconds; }

int ShareSheet::requests() { return requests_; }

const ShareRequest& ShareSheet::lastRequest() { return last_; }

// Does not cancel answers still pending; their callbacks run when their delay ends.
void ShareSheet::Reset() {
  answer_ = ShareResult::Shared;
  chosenApp_ = kDesktopApp;
  answerSeconds_ = kDefaultAnswerSeconds;
  requests_ = 0;
  last_ = {};
}

}  // namespace platform
