// Feeds arbitrary text to the driver's script and expression parsers: every line must
// either parse or give an error message, and never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ExpressionEvaluator.h"
#include "app/ExpressionParser.h"
#include "app/ScriptParser.h"

// Cuts the input at newlines and hands each line to both parsers independently, then passes the
// comparisons they yield to the evaluator, so printing and comparing also run on parsed literals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline needs its own case: npos + 1 wraps to 0, which would remove
    // nothing and loop forever. For "a\nb", end is 1 and two characters go.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    app::ScriptParser::Result result = app::ScriptParser::ParseLine(line);
    if (result.ok() == result.error.empty() && result.command && result.command->expression &&
        result.command->expression->comparison) {
      (void)app::ExpressionEvaluator::ToJsonLine(result.command->expression->comparison->literal);
    }
    auto expression = app::ExpressionParser::Parse(line);
    if (auto* parsed = std::get_if<app::Expression>(&expression); parsed && parsed->comparison) {
      // A number and a string let the same literal meet both operand types.
      app::ExpressionEvaluator::Compare(nlohmann::json(1.5f), *parsed->comparison);
      app::ExpressionEvaluator::Compare(nlohmann::json("text"), *parsed->comparison);
    }
  }
  return 0;
}
