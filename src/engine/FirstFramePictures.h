#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The pictures a windowed start decoded for its first frame, kept in the cache folder so
// that the next start can decode them on a loader thread while its window opens. Losing the
// file only makes that start decode them when it draws them, as a first start does.
class FirstFramePictures {
 public:
  static constexpr std::string_view kFileName = "first-frame-pictures.txt";
  // At most this many names are read or written.
  static constexpr std::size_t kMostNames = 64;

  // The names of the last start; empty when there is no file or it makes no sense (one
  // log line then).
  static std::vector<std::string> Read();
  // Replaces the file (written aside and renamed, so a start reading it meanwhile sees the
  // old list or the new one). Does nothing when the names are the same.
  static void Write(const std::vector<std::string>& names);
  // One picture name a line; empty lines are skipped, and a text with anything that cannot
  // be a picture name yields no names at all.
  static std::vector<std::string> Parse(std::string_view text);
};

}  // namespace engine
