#include "run/RunAnalytics.h"

#include <string>

#include "engine/Log.h"

// Analytics lives in the online services; until they take this over, the event goes to
// the debug log only.
void TrackLevelStart(int level) {
  engine::Log::Debugf("Analytics event level_start level={}", std::to_string(level));
}
