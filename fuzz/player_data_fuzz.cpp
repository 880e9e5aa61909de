// Stored player records come from disk and may be anything: reading must never crash or
// convert a number that does not fit, gold is never negative, and whatever is read must
// write back as a readable record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  PlayerDataReadResult read = ReadPlayerData(text);
  if (read.data.gold < 0) std::abort();
  PlayerDataReadResult again = ReadPlayerData(WritePlayerData(read.data));
  if (!again.readable || !again.problems.empty()) std::abort();
  return 0;
}
