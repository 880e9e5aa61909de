#pragma once

// The moving effects some themes add over the run ("ThemeEffects/<theme name>"): patterns
// that repeat every period pixels along the way they move, so a scroller can shift them by
// up to one period and wrap round without a seam. They lie over the whole scene, so they are
// translucent throughout. A 540 x 960 window shows them at their own size.

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct ThemeEffectPicture {
  std::string theme;
  int width;
  int height;
  // Pixels after which the picture repeats across and down; 0: it does not repeat that way.
  int periodX;
  int periodY;
  Canvas (*draw)();
};

Canvas DrawCityLights();    // 540 x 1440, rises: repeats every 480 down
Canvas DrawSandHaze();      // 810 x 360, blows across: repeats every 270 across
Canvas DrawNightFog();      // 1080 x 300, drifts across: repeats every 540 across
Canvas DrawCandyBubbles();  // 540 x 1440, rises: repeats every 480 down

// Every theme effect picture, by the theme it belongs to.
const std::vector<ThemeEffectPicture>& ThemeEffectPictures();

}  // namespace art
