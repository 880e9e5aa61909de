#pragma once

#include <string>
#include <string_view>

namespace platform {

// The device's advertising and vendor identifiers. A desktop has neither, so each is a
// random UUID made once and kept in the data folder, which keeps it stable across runs.
class DeviceIdentifiers {
 public:
  static constexpr const char* kAdvertisingIdFile = "ad_id.txt";
  static constexpr const char* kVendorIdFile = "vendor_id.txt";

  static std::string AdvertisingId();
  static std::string VendorId();

  // A version 4 UUID in lower case, from the system's random source.
  static std::string NewUuid();
  static bool IsUuid(std::string_view text);

 private:
  static std::string StoredId(const char* fileName);
};

}  // namespace platform
