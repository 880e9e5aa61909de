#include "data/JsonFields.h"

#include <algorithm>
#include <cctype>

namespace jsonfields {
namespace {

bool SameIgnoringCase(const std::string& left, const char* right) {
  std::size_t length = std::char_traits<char>::length(right);
  if (left.size() != length) return false;
  for (std::size_t index = 0; index < length; ++index) {
    if (std::tolower(static_cast<unsigned char>(left[index])) != std::tolower(static_cast<unsigned char>(right[index]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const nlohmann::json* FindMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  if (auto exact = object.find(name); exact != object.end()) return &*exact;
  for (auto member = object.begin(); member != object.end(); ++member) {
    if (SameIgnoringCase(member.key(), name)) return &member.value();
  }
  return nullptr;
}

}  // namespace jsonfields
