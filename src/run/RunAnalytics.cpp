#include "run/RunAnalytics.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/FirebaseController.h"

// The level goes as decimal text. A run on a bare test scene has no online services; it
// only logs the event.
void TrackLevelStart(int level) {
  auto* firebase = engine::Engine::Current().FindObjectOfType<FirebaseController>(true);
  if (!firebase) {
    engine::Log::Debugf("Analytics event level_start level={} (no online services)", level);
    return;
  }
  firebase->TrackEvent("level_start", "level", std::to_string(level));
}
