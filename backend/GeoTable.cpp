/*
 * Answers geolocation lookups from a sorted table of IPv4 ranges. FromJson reads each entry
 * through ReadRange and ReadFields, and AddRanges then sorts them and drops overlaps. Lookup
 * relies on that order for its binary search. Addresses are compared as 32-bit numbers, the first
 * part highest, and the table is not changed by lookups.
 */
#include "backend/GeoTable.h"

#include "backend/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

namespace backend {
namespace {

bool IsLoopback(std::uint32_t address) { return (address >> 24) == 127; }

// Callers reaching a dual-stack socket over IPv4 show up as "::ffff:A.B.C.D".
std::string_view StripMappedPrefix(std::string_view address) {
  constexpr std::string_view mapped = "::ffff:";
  if (address.size() > mapped.size() && address.substr(0, mapped.size()) == mapped) {
    return address.substr(mapped.size());
  }
  return address;
}

}  // namespace

const std::vector<std::string>& GeoTable::FieldNames() {
  static const std::vector<std::string> names = {
      "geoplugin_request",    "geoplugin_city",        "geoplugin_region",      "geoplugin_regionCode",
      "geoplugin_regionName", "geoplugin_countryCode", "geoplugin_countryName",
  };
  return names;
}

GeoTable::GeoTable() : defaultFields(ReadFields(nlohmann::json::object())) {}

// The result has every name of FieldNames, with empty text where the object lacks one, so answers
// have the same shape whether they come from a range or the default.
nlohmann::json GeoTable::ReadFields(const nlohmann::json& object) {
  nlohmann::json fields = nlohmann::json::object();
  for (const std::string& name : FieldNames()) {
    auto found = object.find(name);
    if (found != object.end() && found->is_string()) {
      fields[name] = *found;
    } else {
      if (found != object.end()) {
        Log()->error("geo config: field {} is not text, left empty", name);
      }
      fields[name] = "";
    }
  }
  return fields;
}

std::optional<std::uint32_t> GeoTable::ParseIpv4(std::string_view text) {
  std::uint32_t address = 0;
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (cursor == end || *cursor != '.') {
        return std::nullopt;
      }
      ++cursor;
    }
    unsigned value = 0;
    auto [next, error] = std::from_chars(cursor, end, value);
    // At most three digits and 255 a part: "256" and "0001" are refused. A sign is refused too, as
    // from_chars takes none for unsigned values.
    if (error != std::errc() || next == cursor || next - cursor > 3 || value > 255) {
      return std::nullopt;
    }
    address = (address << 8) | value;
    cursor = next;
  }
  if (cursor != end) {
    return std::nullopt;
  }
  return address;
}

std::optional<GeoTable::Range> GeoTable::ReadRange(const nlohmann::json& entry) {
  if (!entry.is_object()) {
    Log()->error("geo config: a range is not an object, skipped");
    return std::nullopt;
  }
  auto from = entry.find("from");
  auto to = entry.find("to");
  std::optional<std::uint32_t> first;
  std::optional<std::uint32_t> last;
  if (from != entry.end() && from->is_string()) {
    first = ParseIpv4(from->get_ref<const std::string&>());
  }
  if (to != entry.end() && to->is_string()) {
    last = ParseIpv4(to->get_ref<const std::string&>());
  }
  if (!first || !last || *first > *last) {
    Log()->error("geo config: a range without valid IPv4 \"from\" <= \"to\", skipped");
    return std::nullopt;
  }
  return Range{*first, *last, ReadFields(entry)};
}

// Each range is compared with the last one kept, not the last one read: of 1-10, 5-20 and 15-30
// the second is dropped and the third stays. The sort is stable, so among ranges with the same
// start the one listed first wins.
void GeoTable::AddRanges(std::vector<Range> read) {
  std::stable_sort(read.begin(), read.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
  for (Range& range : read) {
    if (!ranges.empty() && range.from <= ranges.back().to) {
      Log()->error("geo config: range starting at {} overlaps the one before, skipped", range.from);
      continue;
    }
    ranges.push_back(std::move(range));
  }
}

GeoTable GeoTable::FromJson(const nlohmann::json& geo) {
  GeoTable table;
  if (!geo.is_object()) {
    Log()->error("geo config: \"geo\" is not an object, using an empty default");
    return table;
  }
  if (auto found = geo.find("default"); found != geo.end()) {
    if (found->is_object()) {
      table.defaultFields = ReadFields(*found);
    } else {
      Log()->error("geo config: \"default\" is not an object, using an empty default");
    }
  }
  if (auto found = geo.find("ranges"); found != geo.end()) {
    if (!found->is_array()) {
      Log()->error("geo config: \"ranges\" is not an array, no ranges");
      return table;
    }
    std::vector<Range> read;
    for (const nlohmann::json& entry : *found) {
      if (auto range = ReadRange(entry)) {
        read.push_back(std::move(*range));
      }
    }
    table.AddRanges(std::move(read));
  }
  return table;
}

nlohmann::json GeoTable::Lookup(std::string_view callerAddress) const {
  std::string_view text = StripMappedPrefix(callerAddress);
  nlohmann::json answer = defaultFields;
  std::optional<std::uint32_t> address = ParseIpv4(text);
  if (address && !IsLoopback(*address)) {
    // Finds the first range starting after the address. As the ranges are disjoint, only the one
    // before it can hold the address; there is none when the address lies below the first range.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), *address,
                                  [](std::uint32_t value, const Range& range) { return value < range.from; });
    if (after != ranges.begin() && *address <= std::prev(after)->to) {
      answer = std::prev(after)->fields;
    }
  }
  // Overwrites whatever the configuration gave for this field with the caller's address, without
  // the mapped prefix.
  answer["geoplugin_request"] = std::string(text);
  return answer;
}

}  // namespace backend
