#pragma once

#include "backend/Storage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

struct AnalyticsBatch {
  std::optional<std::vector<AnalyticsEvent>> events;  // set when the body is acceptable
  std::string error;                                  // why it is not, for the 400 answer
};

// Reads {"events": [{"name": "...", "params": {...}}]}: every name non-empty text, every
// parameter a text, an integer, a floating-point number or a bool. One bad event refuses
// the whole batch. Never throws.
AnalyticsBatch ParseAnalyticsBatch(std::string_view body);

}  // namespace backend
