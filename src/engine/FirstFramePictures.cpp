/*
 * Keeps a small text file of picture names for each scene and reads it back. Read turns the
 * scene's name into a path, loads the text under a size limit and hands it to Parse, which takes
 * the whole list or nothing. Write filters names by the same rule, compares them with what Read
 * returns and replaces the file only when they differ. A failure costs only the list: Read returns
 * it empty, and Write leaves the old file in place.
 */
#include "engine/FirstFramePictures.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/CacheFolder.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Picture names are short paths under the picture folder ("Themes/506").
constexpr std::size_t kLongestName = 200;
// A list of a few dozen names; anything much longer is not ours.
constexpr std::uintmax_t kLargestFile = 64u * 1024u;

// Bytes from 0x80 up pass, so UTF-8 names are accepted. The unsigned parameter matters: as a
// signed char those bytes would be negative and fail the first test.
bool IsNameCharacter(unsigned char character) { return character >= 0x20 && character != 0x7F; }

bool IsPictureName(std::string_view line) {
  return !line.empty() && line.size() <= kLongestName &&
         std::all_of(line.begin(), line.end(), [](char character) { return IsNameCharacter(character); });
}

// Scene names are the game's own ("Gameplay"); anything else gets no list.
std::optional<std::filesystem::path> FileOf(std::string_view scene) {
  constexpr std::size_t kLongestScene = 64;
  // The name becomes part of a file name, so slashes and dots are refused and it cannot point into
  // another folder. The cast is needed because isalnum is undefined for negative values.
  bool plain = !scene.empty() && scene.size() <= kLongestScene && std::all_of(scene.begin(), scene.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (!plain) return std::nullopt;
  return CacheFolder::FileNamed(std::string(FirstFramePictures::kFilePrefix) + std::string(scene) + ".txt");
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::error_code error;
  // A missing file is normal the first time a scene runs, so it returns without a log line.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is checked before reading, so an oversized file is not loaded into memory.
  if (error || size > kLargestFile) {
    Log::Debugf("The list of first pictures {} is not a list; the start decodes them as it draws", path.string());
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> FirstFramePictures::Parse(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Without a newline end is npos, and substr then takes the rest of the text, so an
    // unterminated last line still counts.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // One bad line or a 65th name rejects the whole text instead of shortening the list.
    if (!IsPictureName(line) || names.size() >= kMostNames) return {};
    names.emplace_back(line);
  }
  return names;
}

std::vector<std::string> FirstFramePictures::Read(std::string_view scene) {
  std::optional<std::filesystem::path> path = FileOf(scene);
  if (!path) return {};
  std::optional<std::string> text = ReadText(*path);
  if (!text) return {};
  std::vector<std::string> names = Parse(*text);
  if (names.empty() && !text->empty()) {
    Log::Debugf("The list of first pictures {} is not a list; the start decodes them as it draws", path->string());
  }
  return names;
}

void FirstFramePictures::Write(std::string_view scene, const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    // The limit counts kept names, so refused ones do not use up places.
    if (kept.size() >= kMostNames) break;
    if (IsPictureName(name)) kept.push_back(name);
  }
  // Read gives an empty list when there is no file, so an empty list does not create one.
  if (kept == Read(scene)) return;
  std::optional<std::filesystem::path> path = FileOf(scene);
  if (!path) return;
  std::ostringstream text;
  for (const std::string& name : kept) text << name << '\n';
  std::filesystem::path aside = *path;
  // The process id keeps two running programs from writing the same temporary file. It sits beside
  // the target, so the rename stays within one folder.
  aside += ".new" + std::to_string(::getpid());
  {
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    file << text.str();
    // Flushing here brings out write errors before the rename, so a failed write does not replace
    // the old list. The enclosing block closes the file first.
    if (!file.flush()) {
      Log::Debugf("The list of first pictures could not be written to {}", aside.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(aside, *path, error);
  if (error) Log::Debugf("The list of first pictures could not be kept at {}: {}", path->string(), error.message());
}

}  // namespace engine
