#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Comparison {
  CompareOp op = CompareOp::Equal;
  // A number, string, boolean or null.
  nlohmann::json literal;
};

// A script expression: a dotted path ("DemoCounter.stats.levels.0") and, for conditions,
// a comparison with a literal.
struct Expression {
  std::vector<std::string> path;
  std::optional<Comparison> comparison;

  std::string PathText() const;
};

const char* CompareOpText(CompareOp op);

}  // namespace app
