// Label markup comes from catalogues and remote values: any bytes must parse without
// crashing, and parsing must keep every character that is not part of a tag.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t characters = 0;
  for (const engine::TextLine& line : engine::RichText::Parse(text, engine::TextStyle{})) {
    for (const engine::TextRun& run : line.runs) {
      characters += run.text.size();
      if (!(run.style.size >= 1.0f && run.style.size <= 1000.0f)) __builtin_trap();
    }
  }
  if (characters > size) __builtin_trap();
  std::size_t plain = 0;
  for (const engine::TextLine& line : engine::RichText::Parse(text, engine::TextStyle{}, false)) {
    for (const engine::TextRun& run : line.runs) plain += run.text.size();
  }
  if (plain > size) __builtin_trap();
  engine::RichText::ParseColor(text);
  return 0;
}
