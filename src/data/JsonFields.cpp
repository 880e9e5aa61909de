/*
 * Provides the text checks and the member lookup that the JSON reader relies on. RepairUtf8 works
 * on the raw text before parsing; HoldsRepairMark later lets Decode reject strings that were
 * damaged. The reader calls FindMember for each field a record names.
 */
#include "data/JsonFields.h"

#include <algorithm>
#include <cctype>

namespace jsonfields {
namespace {

bool SameIgnoringCase(const std::string& left, const char* right) {
  std::size_t length = std::char_traits<char>::length(right);
  if (left.size() != length) return false;
  for (std::size_t index = 0; index < length; ++index) {
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char.
    if (std::tolower(static_cast<unsigned char>(left[index])) !=
        std::tolower(static_cast<unsigned char>(right[index]))) {
      return false;
    }
  }
  return true;
}

constexpr std::string_view kRepairMark = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  // 0xC0 and 0xC1 could only start overlong forms, so they are not accepted.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The size is checked first, so byte(1) is read only when it exists.
  if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) return 0;
  for (std::size_t index = 2; index < length; ++index) {
    if (!IsContinuation(byte(index))) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::string> RepairUtf8(std::string_view text) {
  std::string repaired;
  bool changed = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = SequenceLength(text.substr(start));
    if (length == 0) {
      repaired += kRepairMark;
      changed = true;
      // Moves on by one byte, so good text after it survives: E2 82 41 becomes two marks followed
      // by A.
      ++start;
    } else {
      repaired += text.substr(start, length);
      start += length;
    }
  }
  if (!changed) return std::nullopt;
  return repaired;
}

bool HoldsRepairMark(const std::string& text) { return text.find(kRepairMark) != std::string::npos; }

const nlohmann::json* FindMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  // An exact name wins over one that differs only in case. The pointer leads into object and lives
  // no longer than it.
  if (auto exact = object.find(name); exact != object.end()) return &*exact;
  for (auto member = object.begin(); member != object.end(); ++member) {
    if (SameIgnoringCase(member.key(), name)) return &member.value();
  }
  return nullptr;
}

}  // namespace jsonfields
