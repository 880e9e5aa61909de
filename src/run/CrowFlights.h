#pragma once

#include <vector>

#include "engine/Math.h"

// One flying creature of a crow or ocean piece: where it starts and ends, how long after the
// piece it sets off (unscaled seconds), whether it is drawn mirrored, and for the creatures
// that fly at a block's height which of the template's two looks it shows.
struct CrowFlight {
  engine::Vec3 from;
  engine::Vec3 to;
  float delay = 0.0f;
  bool mirrored = false;
  bool choosesLook = false;
};

// Heights and points a piece's creatures fly between, in world units.
struct CrowCourse {
  engine::Vec3 entryPoint;  // the spawn point of the piece's side
  engine::Vec3 otherPoint;  // the spawn point of the other side
  bool enteringLeft = false;
  // Height of the top plain block of the tower (or the pieces still sliding in).
  float topBlockY = 0.0f;
  float step = 0.7f;
};

// Code 1: one at the next block's height; 2: one three steps above the top block; 3: there
// and, 0.2 s later, back; 4: three after each other, 1 s apart; any other: two crossing.
std::vector<CrowFlight> PlanCrowFlights(int code, const CrowCourse& course);
