// Feeds arbitrary bytes as the text of one remote value to each of the game's remote-value
// decoders: whatever arrives must decode or fall back, never convert a number that does
// not fit its field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameRemoteValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::DecodeAsEveryRemoteValue(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
