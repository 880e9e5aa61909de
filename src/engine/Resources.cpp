/*
 * Finds named files under a main root and any added ones, and keeps templates registered by
 * folder. A name is checked, turned into a relative path and tried in each root, the main one
 * first, so an earlier root hides the same name in a later one. Loaded texts are cached by name,
 * and calls that change the roots empty that cache. One mutex guards the shared state; it is not
 * recursive, so it must be released before calling Root, Roots or PathOf.
 */
#include "engine/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
  std::mutex mutex;
  fs::path root = "assets";
  std::vector<fs::path> addedRoots;
  // The transparent comparison lets find take a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::vector<PrefabPtr>, std::less<>> prefabs;
};

// Built on first use, so it is ready even for calls made while other globals are still being
// initialised.
State& TheState() {
  static State state;
  return state;
}

std::string_view WithoutTrailingSlash(std::string_view name) {
  while (!name.empty() && name.back() == '/') name.remove_suffix(1);
  return name;
}

bool IsSafePart(std::string_view part) { return !part.empty() && part != "." && part != ".."; }

// A name made of plain parts joined by '/'; an empty name is the root itself.
bool IsSafeName(std::string_view name) {
  if (name.empty()) return true;
  // The explicit length of 2 keeps the zero character in the set; as a plain literal the text
  // would end after the backslash.
  if (name.front() == '/' || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    // For the last part slash is npos, and substr simply stops at the end of the name. "a//b" and
    // "a/" fail on an empty part, "a/../b" on its dots.
    if (!IsSafePart(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The name as a path relative to any root.
std::optional<fs::path> Resolve(std::string_view name) {
  if (!IsSafeName(name)) {
    Log::Errorf("Resource name \"{}\" refused: it must be a relative name inside the resource folder", name);
    return std::nullopt;
  }
  return fs::path(name);
}

// Joining an empty path would add a trailing separator to the root, so the root is returned as it
// is.
fs::path UnderRoot(const fs::path& root, const fs::path& relative) { return relative.empty() ? root : root / relative; }

bool IsFile(const fs::path& path) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reaching the end does not set bad, so an empty file gives an empty text and only a failed read
  // gives nothing.
  if (in.bad()) return std::nullopt;
  return text;
}

bool HasListedExtension(const fs::path& file, const Resources::Extensions& extensions) {
  if (extensions.empty()) return true;
  std::string extension = file.extension().string();
  for (std::string_view wanted : extensions) {
    // The match is exact and includes the dot, so ".PNG" is not taken for ".png".
    if (extension == wanted) return true;
  }
  return false;
}

std::optional<fs::path> FindFile(const fs::path& base, const Resources::Extensions& extensions) {
  if (extensions.empty()) return IsFile(base) ? std::optional(base) : std::nullopt;
  for (std::string_view extension : extensions) {
    fs::path candidate = base;
    // Appends to the name as it stands: "level.1" becomes "level.1.json", where replacing the
    // extension would lose the ".1".
    candidate += extension;
    if (IsFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

const Resources::Extensions Resources::kTextExtensions = {".json", ".txt"};
const Resources::Extensions Resources::kImageExtensions = {".png", ".jpg", ".jpeg", ".bmp"};
const Resources::Extensions Resources::kSoundExtensions = {".wav", ".ogg", ".mp3"};

void Resources::SetRoot(std::filesystem::path root) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.root = std::move(root);
  // Cached texts may come from the old root. Registered templates do not depend on roots and stay.
  state.texts.clear();
}

std::filesystem::path Resources::Root() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.root;
}

void Resources::AddRoot(std::filesystem::path root) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.texts.clear();
  for (const fs::path& added : state.addedRoots) {
    // A root added again keeps its first place in the search order. Paths compare as written, so
    // "mods" and "./mods" count as two.
    if (added == root) return;
  }
  state.addedRoots.push_back(std::move(root));
}

void Resources::RemoveRoot(const std::filesystem::path& root) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.texts.clear();
  std::erase(state.addedRoots, root);
}

std::vector<std::filesystem::path> Resources::Roots() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // Callers get a copy, so they can search the disk without holding the lock.
  std::vector<fs::path> roots{state.root};
  roots.insert(roots.end(), state.addedRoots.begin(), state.addedRoots.end());
  return roots;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  State& state = TheState();
  {
    // The lock ends with this block because PathOf locks the same mutex through Roots. It also
    // keeps file reading outside the lock.
    std::lock_guard lock(state.mutex);
    auto cached = state.texts.find(name);
    if (cached != state.texts.end()) return cached->second;
  }
  std::optional<fs::path> path = PathOf(name, kTextExtensions);
  if (!path) {
    // Resolve has already logged a refused name, so only an acceptable one is reported as missing.
    if (IsSafeName(name)) Log::Errorf("Resource text \"{}\" not found in {}", name, Root().string());
    return std::nullopt;
  }
  std::optional<std::string> text = ReadWhole(*path);
  if (!text) {
    Log::Errorf("Resource text \"{}\" could not be read from {}", name, path->string());
    return std::nullopt;
  }
  std::lock_guard lock(state.mutex);
  // If another thread has stored the same name in the meantime, emplace keeps that entry. Failures
  // are not stored, so a missing text is looked for again on the next call.
  state.texts.emplace(std::string(name), *text);
  return text;
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view name, const Extensions& extensions) {
  // Resolve accepts an empty name as the root itself; here that would go looking for "assets.json"
  // beside the folder.
  if (name.empty()) return std::nullopt;
  std::optional<fs::path> relative = Resolve(name);
  if (!relative) return std::nullopt;
  for (const fs::path& root : Roots()) {
    if (std::optional<fs::path> found = FindFile(UnderRoot(root, *relative), extensions)) return found;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder, const Extensions& extensions) {
  std::optional<fs::path> relative = Resolve(WithoutTrailingSlash(folder));
  if (!relative) return {};
  // The set sorts the names and merges repeats: "a.png" and "a.jpg", or the same file in two
  // roots, give one "a".
  std::set<std::string> names;
  bool listed = false;
  std::error_code error;
  for (const fs::path& root : Roots()) {
    std::error_code rootError;
    fs::directory_iterator entries(UnderRoot(root, *relative), rootError);
    // A root without this folder is passed over; an error is logged only when no root could list
    // it, with the last root's reason.
    if (rootError) {
      error = rootError;
      continue;
    }
    listed = true;
    for (const fs::directory_entry& entry : entries) {
      const fs::path& file = entry.path();
      if (file.filename().string().front() == '.' || !IsFile(file)) continue;
      if (HasListedExtension(file, extensions)) names.insert(file.stem().string());
    }
  }
  if (!listed) {
    Log::Errorf("Resource folder \"{}\" could not be listed: {}", folder, error.message());
    return {};
  }
  return {names.begin(), names.end()};
}

void Resources::RegisterPrefab(std::string_view folder, PrefabPtr prefab) {
  if (!prefab) {
    Log::Errorf("Resource folder \"{}\": refused an empty template", folder);
    return;
  }
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // "icons/" and "icons" share one entry, here and in LoadAllPrefabs. A template registered twice
  // is listed twice.
  std::string_view key = WithoutTrailingSlash(folder);
  auto found = state.prefabs.find(key);
  if (found == state.prefabs.end()) found = state.prefabs.emplace(std::string(key), std::vector<PrefabPtr>{}).first;
  found->second.push_back(std::move(prefab));
}

std::vector<PrefabPtr> Resources::LoadAllPrefabs(std::string_view folder) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  auto found = state.prefabs.find(WithoutTrailingSlash(folder));
  if (found == state.prefabs.end()) return {};
  // The copied list shares ownership of its templates, so they outlive a later ClearPrefabs.
  return found->second;
}

void Resources::ClearPrefabs() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.prefabs.clear();
}

}  // namespace engine
