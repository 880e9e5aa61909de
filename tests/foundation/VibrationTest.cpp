/*
 * Drives vibration requests through a player record whose vibrations flag is on or off, and checks
 * the pulse count, last length and debug line left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "foundation/PlayerRecordFixture.h"
#include "foundation/Vibration.h"

namespace {

class VibrationTest : public PlayerRecordTest {
 protected:
  void SetUp() override {
    PlayerRecordTest::SetUp();
    // The pulse counters are shared between tests, so the exact counts below need this reset.
    Vibration::ResetPulses();
  }
};

TEST_F(VibrationTest, PulseIsSentWhenVibrationsAreOn) {
  std::vector<std::string> lines;
  auto previous = engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Debug) lines.emplace_back(line);
  });
  Vibration::Vibrate(50);
  // The observer refers to the local lines, so it has to be uninstalled before the test returns.
  engine::Log::SetObserver(std::move(previous));

  EXPECT_EQ(Vibration::pulseCount(), 1);
  EXPECT_EQ(Vibration::lastPulseMilliseconds(), 50);
  EXPECT_EQ(lines, std::vector<std::string>{"Vibrate 50 ms"});
}

TEST_F(VibrationTest, NoPulseWhenVibrationsAreOff) {
  record().vibrations = false;
  Vibration::Vibrate(50);
  EXPECT_EQ(Vibration::pulseCount(), 0);
  record().vibrations = true;
  Vibration::Vibrate(50);
  EXPECT_EQ(Vibration::pulseCount(), 1);
}

}  // namespace
