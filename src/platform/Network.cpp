/*
 * Keeps an online flag and a delay in atomics, so threads can share them without a lock; a
 * negative delay becomes zero.
 */
#include "platform/Network.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {
std::atomic<bool> online{true};
std::atomic<double> latency{0.0};
}  // namespace

bool Network::IsOnline() { return online.load(); }
void Network::SetOnline(bool value) { online.store(value); }
double Network::latencySeconds() { return latency.load(); }
void Network::SetLatencySeconds(double seconds) { latency.store(std::max(0.0, seconds)); }

}  // namespace platform
