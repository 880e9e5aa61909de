// The list of first pictures lives in the cache folder, where anything may end up: any
// bytes must parse without crashing into at most the limit of short, printable names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FirstFramePictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto names = engine::FirstFramePictures::Parse(text);
  if (names.size() > engine::FirstFramePictures::kMostNames) __builtin_trap();
  for (const std::string& name : names) {
    if (name.empty() || name.size() > size) __builtin_trap();
    for (char character : name) {
      if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F) __builtin_trap();
    }
  }
  return 0;
}
