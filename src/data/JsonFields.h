#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Reading and writing records member by member. A record type provides
//   template <typename Visitor> void VisitFields(Record&, Visitor&)
// that names each field once, in stored order; the writer and the reader below both walk
// it. Reading matches member names exactly first, then ignoring letter case, leaves
// missing members at their defaults, ignores unknown members, and reports (without
// throwing) a member whose JSON type does not fit and a number too large for its field.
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
  template <typename T>
  void Required(const char* name, const T& value) {
    (*this)(name, value);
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

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, so that one bad byte costs only the string it sits in; nullopt when the text
// is well-formed already.
std::optional<std::string> RepairUtf8(std::string_view text);
bool HoldsRepairMark(const std::string& text);

struct Reader;

template <typename T>
void Decode(const nlohmann::json& json, T& out, Reader& reader, const std::string& path);

struct Reader {
  const nlohmann::json* object = nullptr;
  std::vector<std::string>* problems = nullptr;
  std::string path;
  // Where numbers that do not fit their field go; into problems when not given.
  std::vector<std::string>* rangeProblems = nullptr;
  // The text went through RepairUtf8: a string holding its mark keeps its default.
  bool repairedText = false;

  void Problem(const std::string& where, const char* expected) {
    if (problems) problems->push_back(where + " is not " + expected);
  }

  void OutOfRange(const std::string& where) {
    std::vector<std::string>* into = rangeProblems ? rangeProblems : problems;
    if (into) into->push_back(where + " is out of range");
  }

  std::string PathOf(const char* name) const { return path.empty() ? std::string(name) : path + "." + name; }

  template <typename T>
  void operator()(const char* name, T& value) {
    const nlohmann::json* member = FindMember(*object, name);
    if (!member) return;
    Decode(*member, value, *this, PathOf(name));
  }

  // A member the record cannot do without: missing, it is a problem like a wrong type.
  template <typename T>
  void Required(const char* name, T& value) {
    if (!FindMember(*object, name)) {
      if (problems) problems->push_back(PathOf(name) + " is missing");
      return;
    }
    (*this)(name, value);
  }
};

enum class NumberFit { Fits, WrongType, OutOfRange };

// Every range check happens on the JSON's own number type, before any conversion: a
// double or a 64-bit integer that does not fit T must never be cast to it.
template <typename T>
NumberFit DecodeInteger(const nlohmann::json& json, T& out) {
  if (json.is_number_unsigned()) {
    auto value = json.get<std::uint64_t>();
    if (!std::in_range<T>(value)) return NumberFit::OutOfRange;
    out = static_cast<T>(value);
    return NumberFit::Fits;
  }
  if (json.is_number_integer()) {
    auto value = json.get<std::int64_t>();
    if (!std::in_range<T>(value)) return NumberFit::OutOfRange;
    out = static_cast<T>(value);
    return NumberFit::Fits;
  }
  // A whole number written with a fraction part (3.0) is still read.
  if (json.is_number_float()) {
    double value = json.get<double>();
    if (!std::isfinite(value)) return NumberFit::OutOfRange;
    if (value != std::floor(value)) return NumberFit::WrongType;
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    const double aboveHighest = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (value < lowest || value >= aboveHighest) return NumberFit::OutOfRange;
    out = static_cast<T>(value);
    return NumberFit::Fits;
  }
  return NumberFit::WrongType;
}

template <typename T>
NumberFit DecodeDecimal(const nlohmann::json& json, T& out) {
  if (!json.is_number()) return NumberFit::WrongType;
  double value = json.get<double>();
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
    return NumberFit::OutOfRange;
  }
  out = static_cast<T>(value);
  return NumberFit::Fits;
}

inline void ReportFit(NumberFit fit, Reader& reader, const std::string& path, const char* expected) {
  if (fit == NumberFit::WrongType) reader.Problem(path, expected);
  if (fit == NumberFit::OutOfRange) reader.OutOfRange(path);
}

template <typename T>
void Decode(const nlohmann::json& json, T& out, Reader& reader, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (json.is_boolean())
      out = json.get<bool>();
    else
      reader.Problem(path, "a boolean");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) {
      if (!json.is_null()) reader.Problem(path, "a string");
    } else if (reader.repairedText && HoldsRepairMark(json.get_ref<const std::string&>())) {
      reader.Problem(path, "valid UTF-8 text");
    } else {
      out = json.get<std::string>();
    }
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (json.is_string())
      out = json.get<std::string>();
    else if (json.is_null())
      out.reset();
    else
      reader.Problem(path, "a string");
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    NumberFit fit = DecodeInteger(json, number);
    if (fit == NumberFit::Fits) out = static_cast<T>(number);
    ReportFit(fit, reader, path, "an integer");
  } else if constexpr (std::is_integral_v<T>) {
    ReportFit(DecodeInteger(json, out), reader, path, "an integer");
  } else if constexpr (std::is_floating_point_v<T>) {
    ReportFit(DecodeDecimal(json, out), reader, path, "a number");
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
    Reader nested{&json, reader.problems, path, reader.rangeProblems, reader.repairedText};
    VisitFields(out, nested);
  }
}

// Whether Decode can read T: plain values, lists of them, and records that name their
// fields with VisitFields.
template <typename T>
constexpr bool IsDecodable() {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, std::optional<std::string>>) {
    return true;
  } else if constexpr (IsVector<T>::value) {
    return IsDecodable<typename T::value_type>();
  } else {
    return requires(T & record, Reader & reader) { VisitFields(record, reader); };
  }
}

// Reads a whole value: `problems` gets members of the wrong shape, `rangeProblems`
// numbers that do not fit their field (both keep the field's default).
template <typename T>
void DecodeValue(const nlohmann::json& json, T& out, std::vector<std::string>& problems,
                 std::vector<std::string>& rangeProblems) {
  Reader reader{nullptr, &problems, "", &rangeProblems};
  Decode(json, out, reader, "");
}

// Reads a whole record from a JSON object.
template <typename T>
void DecodeRecord(const nlohmann::json& object, T& out, std::vector<std::string>& problems, bool repairedText = false) {
  Reader reader{&object, &problems, "", nullptr, repairedText};
  VisitFields(out, reader);
}

}  // namespace jsonfields
