/*
 * Turns parsed expressions back into text for messages, joining path segments with dots and giving
 * each comparison operator its symbol.
 */
#include "app/Expression.h"

namespace app {

std::string Expression::PathText() const {
  std::string text;
  for (const std::string& segment : path) {
    if (!text.empty()) text += '.';
    text += segment;
  }
  return text;
}

const char* CompareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterEqual:
      return ">=";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace app
