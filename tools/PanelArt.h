#pragma once

// The pictures of the reward, shop, daily gift and store screens ("UI/<name>"). They are
// shown at half their size on a 540 x 960 window, so edges and outlines are drawn at least
// four pixels wide. Captions are the game's: no picture holds text.

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

Canvas DrawGiftPack();      // 256 x 256
Canvas DrawCellBase();      // 200 x 200
Canvas DrawCellSelected();  // 200 x 200
Canvas DrawLock();          // 96 x 96
Canvas DrawAdMark();        // 120 x 80
Canvas DrawTakenMark();     // 96 x 96
Canvas DrawDotBase();       // 32 x 32
Canvas DrawDotSelected();   // 32 x 32
Canvas DrawCoin();          // 96 x 96
Canvas DrawBarBack();       // 400 x 48
Canvas DrawBarFill();       // 400 x 48
Canvas DrawLightRays();     // 512 x 512
Canvas DrawSparkle();       // 32 x 32

struct PanelPicture {
  std::string name;
  Canvas (*draw)();
};

// Every panel picture with the name the game loads it by.
const std::vector<PanelPicture>& PanelPictures();

}  // namespace art
