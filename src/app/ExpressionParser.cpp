/*
 * Turns script text into an Expression by consuming a string_view from the front. Parse relies on
 * ParsePrefix, which takes a path and then an optional operator and literal, and accepts the
 * result only if nothing but spaces is left. Helpers that take the view by reference move it past
 * what they read, so each step starts where the last one stopped. The first failure ends the parse
 * and travels back as an Error in the returned variant.
 */
#include "app/ExpressionParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace app {
namespace {

using Error = ExpressionParser::Error;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsOperatorChar(char c) { return c == '=' || c == '!' || c == '<' || c == '>'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TakeWhile(std::string_view& text, bool (*keep)(char)) {
  std::size_t length = 0;
  while (length < text.size() && keep(text[length])) ++length;
  std::string_view taken = text.substr(0, length);
  text.remove_prefix(length);
  return taken;
}

bool IsPathChar(char c) { return !IsSpace(c) && !IsOperatorChar(c) && c != '"'; }
bool IsNumberChar(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Takes the whole run of operator characters before matching, so "<=" is not cut short at "<" and
// "===" is reported in full as unknown.
std::variant<CompareOp, Error> ReadOperator(std::string_view& text) {
  std::string_view symbol = TakeWhile(text, IsOperatorChar);
  if (symbol == "==") return CompareOp::Equal;
  if (symbol == "!=") return CompareOp::NotEqual;
  if (symbol == "<") return CompareOp::Less;
  if (symbol == "<=") return CompareOp::LessEqual;
  if (symbol == ">") return CompareOp::Greater;
  if (symbol == ">=") return CompareOp::GreaterEqual;
  if (symbol == "=") return Error{"use == to compare, not ="};
  return Error{"unknown comparison '" + std::string(symbol) + "' (use == != < <= > >=)"};
}

std::variant<nlohmann::json, Error> ReadString(std::string_view& text) {
  // Starts after the opening quote. A backslash skips two characters, so an escaped quote does not
  // end the literal; a backslash at the very end can carry the index past the size, hence >=
  // below.
  std::size_t end = 1;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  if (end >= text.size()) return Error{"string literal has no closing quote"};
  std::string_view quoted = text.substr(0, end + 1);
  nlohmann::json parsed = nlohmann::json::parse(quoted, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_string()) {
    return Error{"bad string literal " + std::string(quoted)};
  }
  text.remove_prefix(end + 1);
  return parsed;
}

std::variant<nlohmann::json, Error> ReadLiteral(std::string_view& text) {
  if (text.empty()) return Error{"comparison has no value to compare with"};
  if (text.front() == '"') return ReadString(text);
  // Keywords are tried on a copy because digits are word characters too: for 12 the word is "12",
  // and text must still hold it for the number branch.
  std::string_view rest = text;
  std::string_view word = TakeWhile(rest, IsWordChar);
  if (word == "true" || word == "false" || word == "null") {
    text = rest;
    if (word == "null") return nlohmann::json(nullptr);
    return nlohmann::json(word == "true");
  }
  // Takes a run such as 1-2 whole; ParseNumber then rejects it because it must use every
  // character.
  std::string_view number = TakeWhile(text, IsNumberChar);
  if (auto value = ExpressionParser::ParseNumber(number)) {
    // Whole numbers stay whole so messages show 5, not 5.0.
    constexpr double kExactIntegers = 9007199254740992.0;
    // Below 2^53 a double holds every whole number exactly, so the cast loses nothing: 5 becomes
    // an integer, while 5.0 and 5e0 stay floating point.
    bool whole = number.find_first_of(".eE") == std::string_view::npos && std::fabs(*value) < kExactIntegers;
    if (whole) return nlohmann::json(static_cast<std::int64_t>(*value));
    return nlohmann::json(*value);
  }
  return Error{"expected a number, a \"string\", true, false or null"};
}

}  // namespace

std::optional<double> ExpressionParser::ParseNumber(std::string_view text) {
  // from_chars does not accept a leading plus, so it is dropped first; a lone "+" ends up empty
  // and gives no number.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses leftovers: in "1e" parsing stops after the 1. "1e999" fails as out of
  // range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::variant<std::vector<std::string>, Error> ExpressionParser::ParsePath(std::string_view text) {
  if (text.empty()) return Error{"expected Type.field"};
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view segment = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Also catches a trailing dot: for "A." the search resumes at the end of the text and yields
    // an empty last segment.
    if (segment.empty()) return Error{"empty name in path '" + std::string(text) + "'"};
    for (char c : segment) {
      if (!IsWordChar(c)) return Error{"unexpected '" + std::string(1, c) + "' in path '" + std::string(text) + "'"};
    }
    segments.emplace_back(segment);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Only the first segment is barred from starting with a digit, so later ones may be plain
  // numbers, as in Type.items.0.
  if (std::isdigit(static_cast<unsigned char>(segments.front().front()))) {
    return Error{"path '" + std::string(text) + "' must start with a type name"};
  }
  if (segments.size() < 2) return Error{"expected Type.field, got '" + std::string(text) + "'"};
  return segments;
}

std::variant<ExpressionParser::Prefix, Error> ExpressionParser::ParsePrefix(std::string_view text) {
  text = SkipSpaces(text);
  std::string_view pathText = TakeWhile(text, IsPathChar);
  auto path = ParsePath(pathText);
  if (auto* error = std::get_if<Error>(&path)) return *error;
  Prefix prefix{Expression{std::get<std::vector<std::string>>(std::move(path)), std::nullopt}, text};
  std::string_view afterPath = SkipSpaces(text);
  // Without an operator the bare path is the result, and rest still begins with the spaces after
  // it. Once an operator is seen, a missing literal is an error.
  if (afterPath.empty() || !IsOperatorChar(afterPath.front())) return prefix;
  auto op = ReadOperator(afterPath);
  if (auto* error = std::get_if<Error>(&op)) return *error;
  afterPath = SkipSpaces(afterPath);
  auto literal = ReadLiteral(afterPath);
  if (auto* error = std::get_if<Error>(&literal)) return *error;
  prefix.expression.comparison = Comparison{std::get<CompareOp>(op), std::get<nlohmann::json>(std::move(literal))};
  prefix.rest = afterPath;
  return prefix;
}

std::variant<Expression, Error> ExpressionParser::Parse(std::string_view text) {
  auto prefix = ParsePrefix(text);
  if (auto* error = std::get_if<Error>(&prefix)) return *error;
  Prefix& parsed = std::get<Prefix>(prefix);
  std::string_view rest = SkipSpaces(parsed.rest);
  if (!rest.empty()) return Error{"unexpected '" + std::string(rest) + "' after the expression"};
  return std::move(parsed.expression);
}

}  // namespace app
