/*
 * Checks the house save record, its date format and the furniture catalogue as text that is read
 * and written. Records go from data to exact JSON and back, and unreadable ones must come with a
 * reason, while a bad rent date is replaced and reported. Because times are written with the local
 * offset, the tests that compare written text fix the time zone first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "house/CapyHouseData.h"
#include "house/HouseTime.h"

namespace {

// The local zone the record is written in, for the length of a test.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    // The old value is copied into a string, because the pointer from getenv may no longer be
    // valid after setenv.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Puts the old zone back, or removes the variable if there was none, so that later tests in the
  // same process are not affected.
  ~LocalZone() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty means that TZ was not set, which differs from being set to an empty string.
  std::optional<std::string> previous_;
};

// The text must be a valid time, as the result is dereferenced without a check.
house_time::Moment At(const char* text) { return *house_time::Parse(text); }

TEST(CapyHouseRecordTest, OneBoughtFloorWithTwoResidentsIsStoredByteForByte) {
  LocalZone berlin("Europe/Berlin");
  CapyHouseData data = NewCapyHouseData(2, At("2026-12-23T10:00:00.25+01:00"));
  data.iceCream = 7;
  data.floorsData[0].unlockedCapybaras = {IndoorCapyData{}, IndoorCapyData{1, "cat_2", "301", "1002"}};
  // The ids are deliberately out of order, so the record must keep the order of purchase and not
  // sort them.
  data.floorsData[0].unlockedFurnitures = {3, 1};
  const std::string fixture = R"({"iceCream":7,"floorsData":[{"id":0,"unlocked":true,"unlockedCapybaras":[)"
                              R"({"id":0,"skinName":"cat_1","accName":"300","toolName":"1000"},)"
                              R"({"id":1,"skinName":"cat_2","accName":"301","toolName":"1002"}],)"
                              R"("unlockedFurnitures":[3,1],"rentStartTime":"2026-12-23T10:00:00.25+01:00"},)"
                              R"({"id":1,"unlocked":false,"unlockedCapybaras":[],"unlockedFurnitures":[],)"
                              R"("rentStartTime":"2026-12-23T10:00:00.25+01:00"}]})";
  EXPECT_EQ(WriteCapyHouseData(data), fixture);
  // The time passed in lies years after the stored ones. Since the data must come back equal, it
  // may not replace a readable rent start.
  CapyHouseReadResult read = ReadCapyHouseData(fixture, At("2030-01-01T00:00:00Z"));
  ASSERT_TRUE(read.readable) << read.reason;
  EXPECT_EQ(read.data, data);
}

TEST(CapyHouseRecordTest, DateTimesKeepSevenDigitsAndTheLocalOffset) {
  LocalZone berlin("Europe/Berlin");
  struct Case {
    const char* read;
    const char* written;
  };
  // Trailing zeros of the fraction are dropped, and a time without an offset is taken as local,
  // which in July means +02:00. For the last case, 04:30 at -05:30 is 10:00 UTC, so Berlin in
  // winter writes 11:00+01:00.
  for (const Case& c : {Case{"2026-12-23T10:00:00+01:00", "2026-12-23T10:00:00+01:00"},
                        Case{"2026-12-23T10:00:00.1234567+01:00", "2026-12-23T10:00:00.1234567+01:00"},
                        Case{"2026-12-23T10:00:00.5000000+01:00", "2026-12-23T10:00:00.5+01:00"},
                        Case{"2026-12-23T09:00:00Z", "2026-12-23T10:00:00+01:00"},
                        Case{"2026-07-01T12:00:00", "2026-07-01T12:00:00+02:00"},
                        Case{"2026-12-23T04:30:00-05:30", "2026-12-23T11:00:00+01:00"}}) {
    SCOPED_TRACE(c.read);
    std::optional<house_time::Moment> moment = house_time::Parse(c.read);
    ASSERT_TRUE(moment);
    EXPECT_EQ(house_time::Format(*moment), c.written);
  }
  // Among the refused texts are an eighth fraction digit, a day that does not exist, a time just
  // before 1970, hour 24 and a decimal point with no digits after it.
  for (const char* bad :
       {"", "yesterday", "2026-02-30T10:00:00", "2026-12-23T10:00:00.12345678+01:00", "2026-12-23T10:00:00+01:00x",
        "2026-12-23 10:00:00", "1969-12-31T23:59:59Z", "2026-12-23T24:00:00", "2026-12-23T10:00:00."}) {
    EXPECT_FALSE(house_time::Parse(bad)) << bad;
  }
}

TEST(CapyHouseRecordTest, UnusableRecordsSayWhy) {
  house_time::Moment now = At("2026-12-23T10:00:00Z");
  // Wrong types refuse the whole record, and so do a list that starts at floor 1, a repeated floor
  // id and an amount too large for a 32-bit integer.
  for (const char* text :
       {"not json", "[1,2]", R"({"iceCream":"many"})", R"({"floorsData":{}})", R"({"floorsData":[{"id":1}]})",
        R"({"floorsData":[{"id":0},{"id":0}]})", R"({"floorsData":[{"id":0,"unlocked":1}]})",
        R"({"iceCream":99999999999})", R"({"floorsData":[{"id":0,"rentStartTime":5}]})",
        R"({"floorsData":[{"id":0,"unlockedCapybaras":[{"skinName":3}]}]})"}) {
    CapyHouseReadResult read = ReadCapyHouseData(text, now);
    EXPECT_FALSE(read.readable) << text;
    EXPECT_FALSE(read.reason.empty()) << text;
  }
}

TEST(CapyHouseRecordTest, ARentStartThatIsNoDateCountsAsNow) {
  house_time::Moment now = At("2026-12-23T10:00:00Z");
  CapyHouseReadResult read =
      ReadCapyHouseData(R"({"iceCream":3,"floorsData":[{"id":0,"unlocked":true,"rentStartTime":"soon"}]})", now);
  ASSERT_TRUE(read.readable) << read.reason;
  // The bad date is reported here although the record stays readable, so one damaged time does not
  // cost the player the ice cream or the floors.
  ASSERT_EQ(read.badTimes.size(), 1u);
  EXPECT_EQ(read.data.floorsData[0].rentStartTime, now);
  EXPECT_EQ(read.data.iceCream, 3);
}

TEST(CapyHouseRecordTest, AGrownHouseGetsLockedFloorsAndAShrunkOneKeepsItsEntries) {
  house_time::Moment then = At("2026-01-01T00:00:00Z");
  house_time::Moment now = At("2026-12-23T10:00:00Z");
  CapyHouseData data = NewCapyHouseData(2, then);
  data.floorsData[1].unlocked = true;
  data.floorsData[1].unlockedFurnitures = {12};
  CapyHouseData grown = data;
  // Two locked floors are added behind the existing ones. They take their ids from their position
  // and their rent start from now, while the old floors stay as they were.
  EXPECT_TRUE(ExtendToFloors(grown, 4, now));
  ASSERT_EQ(grown.floorsData.size(), 4u);
  EXPECT_EQ(grown.floorsData[1], data.floorsData[1]);
  EXPECT_FALSE(grown.floorsData[3].unlocked);
  EXPECT_EQ(grown.floorsData[3].id, 3);
  EXPECT_EQ(grown.floorsData[3].rentStartTime, now);
  CapyHouseData kept = data;
  // False means that nothing was added. A house with fewer floors than the record keeps the extra
  // entries, including the furniture already bought.
  EXPECT_FALSE(ExtendToFloors(kept, 1, now));
  EXPECT_EQ(kept, data);
}

TEST(FurnitureCatalogueTest, PiecesThatAreNotIdAndPriceAreSkipped) {
  // A piece needs a number on both sides of the first underscore. "12_x", "12" and "_5" are
  // skipped, "3_0" stays with a price of zero, and "4_1_extra" is read as 4 and 1 with the rest
  // ignored.
  FurnitureCatalogueResult read = ParseFurnitureCatalogue(
      R"([{"floor":0,"unlockCost":0,"capy":2,"capyCost":100,"hold":30,"furnitureInfo":["10_300","12_x","12","3_0","4_1_extra","_5"]}])");
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.entries.size(), 1u);
  EXPECT_EQ(read.skipped.size(), 3u);
  FurnitureData& entry = read.entries[0];
  EXPECT_EQ(entry.furnitureIds(), (std::vector<int>{10, 3, 4}));
  EXPECT_EQ(entry.furniturePrices(), (std::vector<int>{300, 0, 1}));
  // A wrong type in an entry, or a document that is not a list, is an error for the whole
  // catalogue and not a skipped piece.
  EXPECT_FALSE(ParseFurnitureCatalogue("[{\"floor\":\"x\"}]").error.empty());
  EXPECT_FALSE(ParseFurnitureCatalogue("{}").error.empty());
}

}  // namespace
