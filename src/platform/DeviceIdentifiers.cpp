/*
 * Gives the process two lasting identifiers, each a random UUID held as one line of text in its
 * own file. StoredId reads the file and checks the line with IsUuid; when that fails it takes a
 * fresh value from NewUuid and writes it back. Trouble with the file never stops a caller from
 * getting an identifier, it only makes that identifier short-lived.
 */
#include "platform/DeviceIdentifiers.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <random>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace platform {
namespace {

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (file) std::getline(file, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

std::string DeviceIdentifiers::AdvertisingId() { return StoredId(kAdvertisingIdFile); }
std::string DeviceIdentifiers::VendorId() { return StoredId(kVendorIdFile); }

std::string DeviceIdentifiers::NewUuid() {
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  // Each 32-bit word fills four bytes, lowest first.
  for (std::size_t index = 0; index < bytes.size(); index += 4) {
    std::uint32_t word = source();
    for (std::size_t part = 0; part < 4; ++part) bytes[index + part] = static_cast<std::uint8_t>(word >> (8 * part));
  }
  // The high four bits hold the version and the top two bits of byte 8 the variant: 0xff becomes
  // 0x4f here and 0xbf there.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // Dashes before these bytes land at text positions 8, 13, 18 and 23, where IsUuid expects
    // them.
    if (index == 4 || index == 6 || index == 8 || index == 10) text += '-';
    text += kHex[bytes[index] >> 4];
    text += kHex[bytes[index] & 0x0f];
  }
  return text;
}

bool DeviceIdentifiers::IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t index = 0; index < text.size(); ++index) {
    char c = text[index];
    bool dash = index == 8 || index == 13 || index == 18 || index == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string DeviceIdentifiers::StoredId(const char* fileName) {
  std::optional<std::filesystem::path> path = engine::DataFolder::FileNamed(fileName);
  if (!path) return NewUuid();
  std::error_code error;
  // With an error code given, a failed check does not throw and counts as no file.
  bool exists = std::filesystem::exists(*path, error);
  if (exists) {
    std::string stored = ReadFirstLine(*path);
    if (IsUuid(stored)) return stored;
    engine::Log::Errorf("{} does not hold an identifier; making a new one", fileName);
  }
  std::string made = NewUuid();
  std::ofstream file(*path, std::ios::binary | std::ios::trunc);
  file << made << '\n';
  if (!file) engine::Log::Errorf("Cannot keep the identifier in {}: it will change on the next run", path->string());
  return made;
}

}  // namespace platform
