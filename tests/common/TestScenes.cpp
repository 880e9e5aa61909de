#include "scenes/DemoScene.h"
#include "scenes/DriverTestScene.h"
#include "scenes/Scenes.h"

// The scenes only the test build has: the driver's own test scene, and the demo scene that
// the window test draws. Linked into a program, they join the game's scenes before main.
namespace {

[[maybe_unused]] const bool registered = [] {
  AddSceneBuilder("Demo", BuildDemoScene);
  AddSceneBuilder("DriverTest", BuildDriverTestScene);
  return true;
}();

}  // namespace
