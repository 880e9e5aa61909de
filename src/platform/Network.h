#pragma once

namespace platform {

// The network seam: tests and the driver can take the game offline or slow it down.
// Every web request of the game asks here first.
class Network {
 public:
  static bool IsOnline();
  static void SetOnline(bool online);
  static double latencySeconds();
  static void SetLatencySeconds(double seconds);
};

}  // namespace platform
