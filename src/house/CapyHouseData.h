#pragma once

#include <string>
#include <vector>

#include "house/HouseTime.h"

// One capybara living on a floor, dressed in its three outfit pieces.
struct IndoorCapyData {
  // How many capybaras the floor had when this one was bought: unique within its floor.
  int id = 0;
  std::string skinName = "cat_1";
  std::string accName = "300";
  std::string toolName = "1000";

  bool operator==(const IndoorCapyData&) const = default;
};

// One floor of the house: bought or not, its residents and furniture, and when its rent
// started accruing.
struct FloorData {
  int id = 0;
  bool unlocked = false;
  std::vector<IndoorCapyData> unlockedCapybaras;
  std::vector<int> unlockedFurnitures;
  house_time::Moment rentStartTime{};

  bool operator==(const FloorData&) const = default;
};

// The stored house record ("CapyHouseData"): the ice-cream balance and one entry per floor,
// in floor order. Gold stays in the player record.
struct CapyHouseData {
  int iceCream = 0;
  std::vector<FloorData> floorsData;

  bool operator==(const CapyHouseData&) const = default;
};

// One floor's entry of the built-in "FurnitureData" catalogue.
struct FurnitureData {
  int floor = 0;
  int unlockCost = 0;
  int capy = 0;
  int capyCost = 0;
  int hold = 0;
  // "ID_PRICE" per piece, for example "12_300"; a price below 2 means a watched ad buys it.
  std::vector<std::string> furnitureInfo;

  // Parsed from furnitureInfo on first read; an entry that does not parse is skipped.
  const std::vector<int>& furnitureIds();
  const std::vector<int>& furniturePrices();
  void GenerateFurnitureInfo();

 private:
  std::vector<int> furnitureIds_;
  std::vector<int> furniturePrices_;
};

// A new house: floorCount floors, only the first bought, every rent starting now.
CapyHouseData NewCapyHouseData(int floorCount, house_time::Moment now);

// Reading a stored house record. `readable` is false when the text is not a JSON object, a
// member has the wrong type or a number that does not fit, or a floor's id is not its place
// in the list: `reason` then says which and the record is not to be used. A rentStartTime
// that is not a date and time counts as `now` and is listed in `badTimes`.
struct CapyHouseReadResult {
  CapyHouseData data;
  bool readable = true;
  std::string reason;
  std::vector<std::string> badTimes;
};
CapyHouseReadResult ReadCapyHouseData(const std::string& text, house_time::Moment now);
// Compact JSON, members in field order; bytes of a string that are not UTF-8 are written
// as U+FFFD.
std::string WriteCapyHouseData(const CapyHouseData& data);

// A record written for fewer floors than the house has gets the missing ones, locked and
// empty; entries beyond the house's floors are kept as they are. True when it changed.
bool ExtendToFloors(CapyHouseData& data, int floorCount, house_time::Moment now);

// The "FurnitureData" catalogue: a JSON array of floor entries. An unreadable catalogue
// gives no entries and an error; entries of furnitureInfo that do not parse are listed in
// `skipped` (they are left out of the ids and prices).
struct FurnitureCatalogueResult {
  std::vector<FurnitureData> entries;
  std::string error;
  std::vector<std::string> skipped;
};
FurnitureCatalogueResult ParseFurnitureCatalogue(const std::string& text);
// The id and price of one furnitureInfo entry; false when it is not "ID_PRICE".
bool ParseFurniturePiece(const std::string& entry, int& id, int& price);
