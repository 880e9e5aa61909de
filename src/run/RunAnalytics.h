#pragma once

// Reports the start of a run ("level_start" with the level) to analytics.
void TrackLevelStart(int level);
