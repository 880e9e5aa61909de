#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// IPv4 address ranges mapped to the answer of the "/json.gp" geolocation page.
// Built from the configuration file's "geo" object:
//   {"default": {FIELDS}, "ranges": [{"from": "A.B.C.D", "to": "A.B.C.D", FIELDS}]}
// where FIELDS are the geoplugin_* texts. Ranges must not overlap; a bad entry is
// logged and left out.
class GeoTable {
 public:
  static const std::vector<std::string>& FieldNames();

  GeoTable();

  // Reads the "geo" object; anything malformed is logged and skipped.
  static GeoTable FromJson(const nlohmann::json& geo);

  // The geolocation object for a caller's address: the matching range, else the
  // default. Loopback and non-IPv4 callers get the default.
  nlohmann::json Lookup(std::string_view address) const;

  static std::optional<std::uint32_t> ParseIpv4(std::string_view text);

 private:
  struct Range {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    nlohmann::json fields;
  };

  static nlohmann::json ReadFields(const nlohmann::json& object);
  static std::optional<Range> ReadRange(const nlohmann::json& entry);
  void AddRanges(std::vector<Range> ranges);

  nlohmann::json defaultFields;
  std::vector<Range> ranges;  // sorted by `from`, disjoint
};

}  // namespace backend
