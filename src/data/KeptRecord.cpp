/*
 * Writes the text of an unreadable record to a file name not yet taken in the data folder.
 */
#include "data/KeptRecord.h"

#include <fstream>

#include "engine/DataFolder.h"
#include "engine/WallClock.h"

namespace {

std::optional<std::filesystem::path> FreeCopyName(std::string_view key) {
  std::string stem = std::string(key) + ".unreadable-" + std::to_string(engine::WallClock::UnixSeconds());
  std::optional<std::filesystem::path> copy = engine::DataFolder::FileNamed(stem + ".txt");
  std::error_code error;
  // The number appears only on a clash, so a second copy in one second ends in "-1.txt".
  for (int attempt = 1; copy && std::filesystem::exists(*copy, error); ++attempt) {
    copy = engine::DataFolder::FileNamed(stem + "-" + std::to_string(attempt) + ".txt");
  }
  return copy;
}

}  // namespace

std::optional<std::filesystem::path> KeepRecordText(std::string_view key, const std::string& text) {
  std::optional<std::filesystem::path> copy = FreeCopyName(key);
  if (!copy) return std::nullopt;
  std::ofstream file(*copy, std::ios::binary);
  file << text;
  file.close();
  // Closing flushes, so a failed open or write shows here.
  if (!file) return std::nullopt;
  return copy;
}
