#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The pictures a scene decoded for its first frame, one list a scene in the cache folder, so
// that the next time the scene is coming (the start opening its window, a scene loading
// behind a progress bar) they can be decoded on a loader thread before it draws. Losing a
// file only makes that scene decode its pictures when it draws them, as the first time.
class FirstFramePictures {
 public:
  // "first-frame-pictures-Gameplay.txt" for the scene "Gameplay".
  static constexpr std::string_view kFilePrefix = "first-frame-pictures-";
  // At most this many names are read or written.
  static constexpr std::size_t kMostNames = 64;

  // The names the scene's first frame decoded last time; empty when there is no file or it
  // makes no sense (one log line then), or the scene's name is not one a file can carry.
  static std::vector<std::string> Read(std::string_view scene);
  // Replaces the scene's file (written aside and renamed, so a start reading it meanwhile
  // sees the old list or the new one). Does nothing when the names are the same.
  static void Write(std::string_view scene, const std::vector<std::string>& names);
  // One picture name a line; empty lines are skipped, and a text with anything that cannot
  // be a picture name yields no names at all.
  static std::vector<std::string> Parse(std::string_view text);
};

}  // namespace engine
