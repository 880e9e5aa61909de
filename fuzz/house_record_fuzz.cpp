// Stored house records come from disk and may be anything: reading must never crash, an
// unusable record must say why, and whatever is read must write back as a record that
// reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "house/CapyHouseData.h"
#include "house/HouseTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  house_time::Moment now = house_time::Moment(std::chrono::seconds(1798020000));
  CapyHouseReadResult read = ReadCapyHouseData(text, now);
  if (!read.readable) {
    if (read.reason.empty()) std::abort();
    return 0;
  }
  ExtendToFloors(read.data, 6, now);
  CapyHouseReadResult again = ReadCapyHouseData(WriteCapyHouseData(read.data), now);
  if (!again.readable || !again.badTimes.empty() || !(again.data == read.data)) std::abort();
  return 0;
}
