/*
 * Turns a piece's code into the list of flights its creatures make. It keeps no state: the result
 * depends only on the code and the course passed in.
 */
#include "run/CrowFlights.h"

namespace {

constexpr float kReturnDelaySeconds = 0.2f;
constexpr float kWaveGapSeconds = 1.0f;
constexpr int kWaveCreatures = 3;
constexpr float kHighFlightSteps = 3.0f;

// Takes only x from the two points, so the flight is horizontal at the given height.
CrowFlight Level(const CrowCourse& course, float y) {
  CrowFlight flight;
  flight.from = {course.entryPoint.x, y, 0.0f};
  flight.to = {course.otherPoint.x, y, 0.0f};
  flight.mirrored = course.enteringLeft;
  flight.choosesLook = true;
  return flight;
}

CrowFlight Across(engine::Vec3 from, engine::Vec3 to, float delay, bool mirrored) {
  CrowFlight flight;
  flight.from = from;
  flight.to = to;
  flight.delay = delay;
  flight.mirrored = mirrored;
  return flight;
}

}  // namespace

std::vector<CrowFlight> PlanCrowFlights(int code, const CrowCourse& course) {
  const engine::Vec3 entry = course.entryPoint;
  const engine::Vec3 other = course.otherPoint;
  const bool left = course.enteringLeft;
  switch (code) {
    case 1:
      return {Level(course, course.topBlockY + course.step)};
    case 2:
      // With the top block at 2.0 and a step of 0.7 this flies at 4.1, while code 1 flies at 2.7.
      return {Level(course, course.topBlockY + kHighFlightSteps * course.step)};
    case 3:
      return {Across(entry, other, 0.0f, left), Across(other, entry, kReturnDelaySeconds, left)};
    case 4: {
      std::vector<CrowFlight> wave;
      for (int k = 0; k < kWaveCreatures; ++k) {
        // The delays come out as 0, 1 and 2 s, all counted from the piece itself.
        wave.push_back(Across(entry, other, kWaveGapSeconds * static_cast<float>(k), left));
      }
      return wave;
    }
    default:
      return {Across(entry, other, 0.0f, false), Across(other, entry, 0.0f, false)};
  }
}
