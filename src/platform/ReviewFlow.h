#pragma once

#include <functional>
#include <string>

namespace platform {

// What a review request hands to the launch.
struct ReviewInfo {
  std::string token;
};

// The store's in-app review flow. The desktop has no store: the stand-in logs each step
// and answers through the callback at once, successfully unless told to fail.
class ReviewFlow {
 public:
  using RequestCallback = std::function<void(bool ok, const ReviewInfo& info)>;
  using LaunchCallback = std::function<void(bool ok)>;

  static void RequestReviewFlow(const RequestCallback& callback);
  static void LaunchReviewFlow(const ReviewInfo& info, const LaunchCallback& callback);
  // Opens the app's page in the store, where the player rates it. The desktop stand-in logs
  // the address.
  static void OpenStorePage(const std::string& url);

  // For tests: make the next steps fail.
  static void SetFailures(bool failRequest, bool failLaunch);
  static int requests();
  static int launches();
  static int storePagesOpened();
  static const std::string& lastStorePage();
  static void Reset();
};

}  // namespace platform
