#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// Reading and writing records member by member. A record type provides
//   template <typename Visitor> void VisitFields(Record&, Visitor&)
// that names each field once, in stored order; the writer and the reader below both walk
// it. Reading matches member names exactly first, then ignoring letter case, leaves
// missing members at their defaults, ignores unknown members, and reports (without
// throwing) a member whose JSON type does not fit.
namespace jsonfields {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
nlohmann::ordered_json Encode(const T& value);

struct Writer {
  nlohmann::ordered_json& out;
  template <typename T>
  void operator()(const char* name, const T& value) {
    out[name] = Encode(value);
  }
};

template <typename T>
nlohmann::ordered_json Encode(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& element : value) array.push_back(Encode(element));
    return array;
  } else {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    Writer writer{object};
    VisitFields(const_cast<T&>(value), writer);
    return object;
  }
}

const nlohmann::json* FindMember(const nlohmann::json& object, const char* name);

struct Reader;

template <typename T>
void Decode(const nlohmann::json& json, T& out, Reader& reader, const std::string& path);

struct Reader {
  const nlohmann::json* object = nullptr;
  std::vector<std::string>* problems = nullptr;
  std::string path;

  void Problem(const std::string& where, const char* expected) {
    if (problems) problems->push_back(where + " is not " + expected);
  }

  template <typename T>
  void operator()(const char* name, T& value) {
    const nlohmann::json* member = FindMember(*object, name);
    if (!member) return;
    Decode(*member, value, *this, path.empty() ? std::string(name) : path + "." + name);
  }
};

template <typename T>
bool DecodeInteger(const nlohmann::json& json, T& out) {
  if (json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      auto value = json.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(value);
      return true;
    }
    auto value = json.get<std::int64_t>();
    if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
      return false;
    }
    out = static_cast<T>(value);
    return true;
  }
  // A whole number written with a fraction part (3.0) is still read.
  if (json.is_number_float()) {
    double value = json.get<double>();
    if (value != static_cast<double>(static_cast<std::int64_t>(value))) return false;
    if (value < static_cast<double>(std::numeric_limits<T>::min()) ||
        value > static_cast<double>(std::numeric_limits<T>::max())) {
      return false;
    }
    out = static_cast<T>(value);
    return true;
  }
  return false;
}

template <typename T>
void Decode(const nlohmann::json& json, T& out, Reader& reader, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (json.is_boolean()) out = json.get<bool>(); else reader.Problem(path, "a boolean");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (json.is_string()) out = json.get<std::string>();
    else if (!json.is_null()) reader.Problem(path, "a string");
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (json.is_string()) out = json.get<std::string>();
    else if (json.is_null()) out.reset();
    else reader.Problem(path, "a string");
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (DecodeInteger(json, number)) out = static_cast<T>(number); else reader.Problem(path, "an integer");
  } else if constexpr (std::is_integral_v<T>) {
    if (!DecodeInteger(json, out)) reader.Problem(path, "an integer in range");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (json.is_number()) out = json.get<T>(); else reader.Problem(path, "a number");
  } else if constexpr (IsVector<T>::value) {
    if (json.is_null()) return;
    if (!json.is_array()) {
      reader.Problem(path, "an array");
      return;
    }
    for (std::size_t index = 0; index < json.size(); ++index) {
      typename T::value_type element{};
      Decode(json[index], element, reader, path + "[" + std::to_string(index) + "]");
      out.push_back(std::move(element));
    }
  } else {
    if (json.is_null()) return;
    if (!json.is_object()) {
      reader.Problem(path, "an object");
      return;
    }
    Reader nested{&json, reader.problems, path};
    VisitFields(out, nested);
  }
}

// Reads a whole record from a JSON object.
template <typename T>
void DecodeRecord(const nlohmann::json& object, T& out, std::vector<std::string>& problems) {
  Reader reader{&object, &problems, ""};
  VisitFields(out, reader);
}

}  // namespace jsonfields
