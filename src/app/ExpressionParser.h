#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/Expression.h"

namespace app {

// Reads script expressions: `Type.field[.sub...] [op literal]` where op is one of
// == != < <= > >= and the literal a number, a "string" (JSON escapes), true, false or null.
class ExpressionParser {
 public:
  struct Error {
    std::string message;
  };
  struct Prefix {
    Expression expression;
    std::string_view rest;  // what follows the expression, untrimmed
  };

  // The whole text must be one expression.
  static std::variant<Expression, Error> Parse(std::string_view text);
  // Reads one expression from the start of text and returns what follows it.
  static std::variant<Prefix, Error> ParsePrefix(std::string_view text);
  static std::variant<std::vector<std::string>, Error> ParsePath(std::string_view text);
  // A finite decimal number ("3", "-0.5", "1e3"); nothing else may follow it.
  static std::optional<double> ParseNumber(std::string_view text);
};

}  // namespace app
