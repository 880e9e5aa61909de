/*
 * Turns the stored house record and the furniture catalogue from JSON text into structs, and the
 * record back into text. Field visitors name the JSON members, a reader collects type problems
 * while it fills a struct, and the first problem rejects the whole text instead of leaving half a
 * house in use. Times take a separate path because they are stored as text and a bad one is
 * tolerated. New and missing floors come from one helper, so both start with their rent clock at
 * the given moment.
 */
#include "house/CapyHouseData.h"

#include <charconv>

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "data/JsonFields.h"

// The quoted names are the keys in saved records, so changing one leaves the value stored under
// the old key unread.
template <typename Visitor>
void VisitFields(IndoorCapyData& capy, Visitor& visit) {
  visit("id", capy.id);
  visit("skinName", capy.skinName);
  visit("accName", capy.accName);
  visit("toolName", capy.toolName);
}

// rentStartTime, the floor's last member, is read and written apart: it is stored as text.
template <typename Visitor>
void VisitFields(FloorData& floor, Visitor& visit) {
  visit("id", floor.id);
  visit("unlocked", floor.unlocked);
  visit("unlockedCapybaras", floor.unlockedCapybaras);
  visit("unlockedFurnitures", floor.unlockedFurnitures);
}

// The parsed id and price lists are not visited: they are derived from furnitureInfo and filled
// later, on first read.
template <typename Visitor>
void VisitFields(FurnitureData& entry, Visitor& visit) {
  visit("floor", entry.floor);
  visit("unlockCost", entry.unlockCost);
  visit("capy", entry.capy);
  visit("capyCost", entry.capyCost);
  visit("hold", entry.hold);
  visit("furnitureInfo", entry.furnitureInfo);
}

namespace {

constexpr const char* kRentStartTime = "rentStartTime";

// Floor 0 comes out already bought, so a new house has one usable floor. ExtendToFloors overrides
// this for the entries it adds.
FloorData NewFloor(int id, house_time::Moment now) {
  FloorData floor;
  floor.id = id;
  floor.unlocked = id == 0;
  floor.rentStartTime = now;
  return floor;
}

// Builds a fresh result, so floors read before the failure do not reach the caller.
CapyHouseReadResult Unusable(std::string reason) {
  CapyHouseReadResult result;
  result.readable = false;
  result.reason = std::move(reason);
  return result;
}

// The floor's rentStartTime: a string that does not parse counts as now.
bool ReadRentStart(const nlohmann::json& floor, FloorData& into, std::size_t index, house_time::Moment now,
                   CapyHouseReadResult& result) {
  // Set before any check, so a missing or null member, or text that does not parse, leaves the
  // rent starting now. Only a member of another type fails the read.
  into.rentStartTime = now;
  const nlohmann::json* member = jsonfields::FindMember(floor, kRentStartTime);
  if (!member || member->is_null()) return true;
  if (!member->is_string()) {
    result.reason = fmt::format("floorsData[{}].rentStartTime is not a string", index);
    return false;
  }
  const std::string& text = member->get_ref<const std::string&>();
  if (std::optional<house_time::Moment> moment = house_time::Parse(text)) {
    into.rentStartTime = *moment;
  } else {
    result.badTimes.push_back(fmt::format("floorsData[{}].rentStartTime \"{}\"", index, text));
  }
  return true;
}

// A null list counts as no floors. On failure the reason is left in result, and ReadCapyHouseData
// passes it on in an unusable result.
bool ReadFloors(const nlohmann::json& floors, house_time::Moment now, CapyHouseReadResult& result) {
  if (floors.is_null()) return true;
  if (!floors.is_array()) {
    result.reason = "floorsData is not an array";
    return false;
  }
  for (std::size_t index = 0; index < floors.size(); ++index) {
    const nlohmann::json& stored = floors[index];
    std::string path = fmt::format("floorsData[{}]", index);
    if (!stored.is_object()) {
      result.reason = path + " is not an object";
      return false;
    }
    FloorData floor;
    std::vector<std::string> problems;
    jsonfields::Reader reader{&stored, &problems, path};
    VisitFields(floor, reader);
    if (!problems.empty()) {
      result.reason = problems.front();
      return false;
    }
    // Other code indexes floorsData by floor number, so an id that differs from its position would
    // pair a floor with the wrong entry.
    if (floor.id != static_cast<int>(index)) {
      result.reason = fmt::format("{}.id is {}, not its place in the list", path, floor.id);
      return false;
    }
    if (!ReadRentStart(stored, floor, index, now, result)) return false;
    result.data.floorsData.push_back(std::move(floor));
  }
  return true;
}

nlohmann::ordered_json EncodeFloor(const FloorData& floor) {
  nlohmann::ordered_json object = jsonfields::Encode(floor);
  object[kRentStartTime] = house_time::Format(floor.rentStartTime);
  return object;
}

}  // namespace

// An empty list means not parsed yet. After the first read a change to furnitureInfo shows up only
// once GenerateFurnitureInfo is called again.
const std::vector<int>& FurnitureData::furnitureIds() {
  if (furnitureIds_.empty()) GenerateFurnitureInfo();
  return furnitureIds_;
}

const std::vector<int>& FurnitureData::furniturePrices() {
  if (furniturePrices_.empty()) GenerateFurnitureInfo();
  return furniturePrices_;
}

// Both lists are rebuilt together and a bad entry is left out of both, so the same index refers to
// the same piece in each.
void FurnitureData::GenerateFurnitureInfo() {
  furnitureIds_.clear();
  furniturePrices_.clear();
  for (const std::string& entry : furnitureInfo) {
    int id = 0;
    int price = 0;
    if (!ParseFurniturePiece(entry, id, price)) continue;
    furnitureIds_.push_back(id);
    furniturePrices_.push_back(price);
  }
}

// For "12_300" split is 2 and end is 6, giving id 12 and price 300. An empty part, stray
// characters or a number too large for int fails. On false, id may already be overwritten, as with
// "12_x", so callers must ignore both outputs.
bool ParseFurniturePiece(const std::string& entry, int& id, int& price) {
  std::size_t split = entry.find('_');
  if (split == std::string::npos) return false;
  // Only the first two parts count: "12_300_x" is piece 12 at 300.
  std::size_t end = entry.find('_', split + 1);
  if (end == std::string::npos) end = entry.size();
  auto number = [](const char* first, const char* last, int& out) {
    auto [ptr, error] = std::from_chars(first, last, out);
    return error == std::errc() && ptr == last && first != last;
  };
  const char* text = entry.data();
  return number(text, text + split, id) && number(text + split + 1, text + end, price);
}

CapyHouseData NewCapyHouseData(int floorCount, house_time::Moment now) {
  CapyHouseData data;
  for (int i = 0; i < floorCount; ++i) data.floorsData.push_back(NewFloor(i, now));
  return data;
}

CapyHouseReadResult ReadCapyHouseData(const std::string& text, house_time::Moment now) {
  // With exceptions turned off, malformed text gives a discarded value, which has to be tested
  // before anything else is read from it.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return Unusable("is not JSON");
  if (!parsed.is_object()) return Unusable("is not a JSON object");
  CapyHouseReadResult result;
  std::vector<std::string> problems;
  jsonfields::Reader reader{&parsed, &problems, ""};
  reader("iceCream", result.data.iceCream);
  if (!problems.empty()) return Unusable(problems.front());
  if (const nlohmann::json* floors = jsonfields::FindMember(parsed, "floorsData")) {
    if (!ReadFloors(*floors, now, result)) return Unusable(result.reason);
  }
  return result;
}

std::string WriteCapyHouseData(const CapyHouseData& data) {
  nlohmann::ordered_json floors = nlohmann::ordered_json::array();
  for (const FloorData& floor : data.floorsData) floors.push_back(EncodeFloor(floor));
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["iceCream"] = data.iceCream;
  record["floorsData"] = std::move(floors);
  // The replace handler matters because the default one throws on invalid UTF-8, which would abort
  // the save.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// With 3 stored entries and a floorCount of 5, ids 3 and 4 are added. Ids continue from the list
// size, which keeps each added id equal to its position.
bool ExtendToFloors(CapyHouseData& data, int floorCount, house_time::Moment now) {
  bool changed = false;
  for (int id = static_cast<int>(data.floorsData.size()); id < floorCount; ++id) {
    FloorData floor = NewFloor(id, now);
    // Needed when the stored list was empty, since NewFloor marks id 0 as bought.
    floor.unlocked = false;
    data.floorsData.push_back(std::move(floor));
    changed = true;
  }
  return changed;
}

FurnitureCatalogueResult ParseFurnitureCatalogue(const std::string& text) {
  FurnitureCatalogueResult result;
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) {
    result.error = parsed.is_discarded() ? "is not valid JSON" : "is not a JSON array";
    return result;
  }
  for (std::size_t index = 0; index < parsed.size(); ++index) {
    std::string path = fmt::format("[{}]", index);
    if (!parsed[index].is_object()) {
      result.error = path + " is not an object";
      result.entries.clear();
      return result;
    }
    FurnitureData entry;
    std::vector<std::string> problems;
    jsonfields::Reader reader{&parsed[index], &problems, path};
    VisitFields(entry, reader);
    if (!problems.empty()) {
      result.error = problems.front();
      result.entries.clear();
      return result;
    }
    // A trial parse whose values are dropped; it only reports bad pieces. The entry itself is
    // kept, unlike one with a wrong field type, which empties the whole catalogue.
    for (const std::string& piece : entry.furnitureInfo) {
      int id = 0;
      int price = 0;
      if (!ParseFurniturePiece(piece, id, price)) result.skipped.push_back(path + " \"" + piece + "\"");
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}
