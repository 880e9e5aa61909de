#pragma once

#include "Canvas.h"

// The capybara house's pictures: the ice-cream icon and the two faces of a floor.
namespace art {

Canvas DrawIceCream();              // 96 x 96
Canvas DrawFloorBought(int floor);  // 500 x 310: a room, its wall colour by floor
Canvas DrawFloorLocked();           // 500 x 310: a boarded-up room

}  // namespace art
