/*
 * Checks the settings that steer the simulated ads: their defaults, reading them from a JSON file
 * in the data folder, and what is kept when the input is bad. Parse turns text into values, and
 * LoadFromDataFolder does so for the file and stores the result for Get. The settings are shared
 * by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AdTestFixture.h"

using platform::AdSimulationSettings;

namespace {

using AdSimulationSettingsTest = AdTestFixture;

TEST_F(AdSimulationSettingsTest, DefaultsFillEveryLoadAfterOneSecond) {
  AdSimulationSettings::Values values = AdSimulationSettings::Get();
  EXPECT_EQ(values.fillPercent, 100.0);
  EXPECT_EQ(values.latencySeconds, 1.0);
  EXPECT_FALSE(values.displayFails);
  EXPECT_EQ(values.closableAfterSeconds, 5.0);
  EXPECT_EQ(values.rewardAfterSeconds, 5.0);
}

TEST_F(AdSimulationSettingsTest, ReadsEveryValueFromTheFile) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(folder / AdSimulationSettings::kFileName)
      << R"({"fill": 40, "latency": 2.5, "display_fail": true, "closable_after": 3, "reward_at": 7, "init_delay": 0.5})";
  LogLines logged;
  AdSimulationSettings::LoadFromDataFolder();
  AdSimulationSettings::Values values = AdSimulationSettings::Get();
  EXPECT_EQ(values.fillPercent, 40.0);
  EXPECT_EQ(values.latencySeconds, 2.5);
  EXPECT_TRUE(values.displayFails);
  EXPECT_EQ(values.closableAfterSeconds, 3.0);
  EXPECT_EQ(values.rewardAfterSeconds, 7.0);
  EXPECT_EQ(values.initDelaySeconds, 0.5);
  EXPECT_TRUE(logged.errors().empty());
}

TEST_F(AdSimulationSettingsTest, BadInputKeepsDefaultsWithOneErrorLine) {
  struct Case {
    const char* text;
    double fill;
    double latency;
  };
  // Values fall back one by one: a fill of 150 is refused while the latency of 3 beside it is
  // kept. Three bad values in one text still give a single error line.
  for (const Case& c : {Case{"{not json", 100.0, 1.0}, Case{"[1, 2]", 100.0, 1.0}, Case{"", 100.0, 1.0},
                        Case{R"({"fill": 150, "latency": 3})", 100.0, 3.0},
                        Case{R"({"fill": "half", "latency": -1, "display_fail": 1})", 100.0, 1.0},
                        Case{R"({"fill": 20, "latency": 1e300})", 20.0, 1.0}}) {
    SCOPED_TRACE(c.text);
    LogLines logged;
    AdSimulationSettings::Values values = AdSimulationSettings::Parse(c.text);
    EXPECT_EQ(values.fillPercent, c.fill);
    EXPECT_EQ(values.latencySeconds, c.latency);
    EXPECT_FALSE(values.displayFails);
    EXPECT_EQ(logged.errors().size(), 1u);
  }
}

TEST_F(AdSimulationSettingsTest, NoFileMeansDefaultsSilently) {
  // Moved off the default first, to show that loading without a file puts 100 back and does not
  // leave the 10.
  AdSimulationSettings::SetFillPercent(10.0);
  LogLines logged;
  AdSimulationSettings::LoadFromDataFolder();
  EXPECT_EQ(AdSimulationSettings::Get().fillPercent, 100.0);
  EXPECT_TRUE(logged.errors().empty());
}

}  // namespace
