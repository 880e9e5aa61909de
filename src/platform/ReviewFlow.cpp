/*
 * Answers review requests and launches from two failure switches and counts what was asked. The
 * callbacks run inside the call, before it returns, so a caller must be ready for its answer at
 * once. The state is shared by the whole process and has no lock; it lasts until Reset.
 */
#include "platform/ReviewFlow.h"

#include "engine/Log.h"

namespace platform {
namespace {

bool failRequest_ = false;
bool failLaunch_ = false;
int requests_ = 0;
int launches_ = 0;
int storePagesOpened_ = 0;
std::string lastStorePage_;

}  // namespace

// Counts the request even when it is told to fail. A failed answer carries an empty token.
void ReviewFlow::RequestReviewFlow(const RequestCallback& callback) {
  ++requests_;
  engine::Log::Debug(failRequest_ ? "Review information could not be requested" : "Review information requested");
  if (callback) callback(!failRequest_, ReviewInfo{failRequest_ ? "" : "desktop-review"});
}

// The token is only logged; the result depends on failLaunch_ alone, and an empty callback is
// allowed.
void ReviewFlow::LaunchReviewFlow(const ReviewInfo& info, const LaunchCallback& callback) {
  ++launches_;
  engine::Log::Debugf("Review flow launched with {}", info.token);
  if (callback) callback(!failLaunch_);
}

void ReviewFlow::OpenStorePage(const std::string& url) {
  ++storePagesOpened_;
  lastStorePage_ = url;
  engine::Log::Debugf("Store page opened: {}", url);
}

void ReviewFlow::SetFailures(bool failRequest, bool failLaunch) {
  failRequest_ = failRequest;
  failLaunch_ = failLaunch;
}

int ReviewFlow::requests() { return requests_; }
int ReviewFlow::launches() { return launches_; }
int ReviewFlow::storePagesOpened() { return storePagesOpened_; }
const std::string& ReviewFlow::lastStorePage() { return lastStorePage_; }

void ReviewFlow::Reset() {
  failRequest_ = failLaunch_ = false;
  requests_ = launches_ = storePagesOpened_ = 0;
  lastStorePage_.clear();
}

}  // namespace platform
