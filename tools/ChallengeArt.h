#pragma once

// The challenge runs' own pieces ("Challenge/<name>"), at 100 pixels a world unit: the crow
// and the sea creature that fly across (facing left, the way they come from the right), the
// ghost's sheet laid over a block and the row of spikes along a block's edge.

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct ChallengePicture {
  std::string name;
  int width;
  int height;
  Canvas (*draw)();
};

Canvas DrawCrow();         // 90 x 50
Canvas DrawSeaCreature();  // 90 x 50
Canvas DrawGhostSheet();   // 160 x 72, translucent
Canvas DrawSpikes();       // 160 x 22, teeth pointing up

const std::vector<ChallengePicture>& ChallengePictures();

}  // namespace art
