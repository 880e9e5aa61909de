/*
 * Reads a figure's JSON description into its size, pivot, skins and animations, tolerating bad
 * input. Load answers from a cache and calls Read on a miss; Read fetches the text, has Parse
 * interpret it, then adds skins found through a catalogue. The reading helpers share a problems
 * counter: a bad entry is skipped or replaced by its fallback and counted, and Parse logs one
 * total. A missing or unreadable description still yields a usable value that carries the figure's
 * name.
 */
#include "engine/FigureDescription.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// Upper limit for an animation's duration, in seconds; longer ones are shortened to it, not
// rejected.
constexpr float kLongestAnimation = 3600.0f;

// A value of the wrong type gives the fallback just as a missing one does, and isn't counted as a
// problem.
std::string StringOr(const json& object, const char* key, std::string fallback) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// A missing key is normal and gives the fallback silently; anything but two finite numbers also
// gives the fallback but counts as a problem.
Vec2 PairOr(const json& object, const char* key, Vec2 fallback, int& problems) {
  auto found = object.find(key);
  if (found == object.end()) return fallback;
  if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number()) {
    ++problems;
    return fallback;
  }
  Vec2 value{(*found)[0].get<float>(), (*found)[1].get<float>()};
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    ++problems;
    return fallback;
  }
  return value;
}

// Drops empty names and repeats, so each skin keeps its first position. That order matters, since
// the front skin becomes the default when none is named.
void AddSkin(FigureDescription& description, std::string name) {
  if (name.empty() || description.HasSkin(name)) return;
  description.skins.push_back(std::move(name));
}

void ReadSkins(const json& root, FigureDescription& description, int& problems) {
  auto skins = root.find("skins");
  if (skins == root.end()) return;
  if (!skins->is_array()) {
    ++problems;
    return;
  }
  for (const json& skin : *skins) {
    if (skin.is_string()) {
      AddSkin(description, skin.get<std::string>());
    } else {
      ++problems;
    }
  }
}

// Adds the animation only once every check has passed, so a rejected entry leaves the description
// untouched and counts as one problem.
void ReadAnimation(const json& entry, FigureDescription& description, int& problems) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
    ++problems;
    return;
  }
  FigureAnimation animation;
  animation.name = entry["name"].get<std::string>();
  auto duration = entry.find("duration");
  if (duration != entry.end()) {
    // A duration that isn't a number becomes -1, so the test below rejects it along with negative
    // ones. An absent duration keeps the struct's default.
    float seconds = duration->is_number() ? duration->get<float>() : -1.0f;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
      ++problems;
      return;
    }
    animation.duration = std::min(seconds, kLongestAnimation);
  }
  auto loop = entry.find("loop");
  if (loop != entry.end() && loop->is_boolean()) animation.loop = loop->get<bool>();
  animation.motion = StringOr(entry, "motion", animation.motion);
  // The first animation of a name wins; a later one is dropped and counted.
  if (description.FindAnimation(animation.name)) {
    ++problems;
    return;
  }
  description.animations.push_back(std::move(animation));
}

void ReadAnimations(const json& root, FigureDescription& description, int& problems) {
  auto animations = root.find("animations");
  if (animations == root.end()) return;
  if (!animations->is_array()) {
    ++problems;
    return;
  }
  for (const json& entry : *animations) ReadAnimation(entry, description, problems);
}

// Skins named by a catalogue: the "name" of every entry whose field equals the value, so a
// new catalogue item is a new skin without touching the description.
void AddCatalogueSkins(const std::string& text, FigureDescription& description) {
  // Parsing without exceptions: bad text gives a discarded value, which fails the is_object test.
  json root = json::parse(text, nullptr, false);
  if (!root.is_object()) return;
  auto source = root.find("skinCatalogue");
  if (source == root.end() || !source->is_object()) return;
  std::string resource = StringOr(*source, "resource", "");
  std::string field = StringOr(*source, "field", "type");
  auto wanted = source->find("equals");
  if (resource.empty() || wanted == source->end()) return;
  std::optional<std::string> catalogue = Resources::LoadText(resource);
  // A catalogue that can't be loaded adds no skins and logs nothing; one that loads but isn't an
  // array is logged below.
  if (!catalogue) return;
  json items = json::parse(*catalogue, nullptr, false);
  if (!items.is_array()) {
    Log::Errorf("figure {} cannot read the skins of catalogue {}", description.figure, resource);
    return;
  }
  for (const json& item : items) {
    // contains has to come before item[field], because indexing a const object needs the key to
    // exist. The comparison is between JSON values, so the text "1" doesn't match the number 1.
    // With field "type" and equals "hat", an entry of type "hat" named "Red" adds the skin "Red".
    if (!item.is_object() || !item.contains(field) || item[field] != *wanted) continue;
    auto name = item.find("name");
    if (name != item.end() && name->is_string()) AddSkin(description, name->get<std::string>());
  }
}

}  // namespace

// The pointer leads into animations, so it is valid only until that vector changes or the
// description goes away. Null means no such name.
const FigureAnimation* FigureDescription::FindAnimation(std::string_view name) const {
  for (const FigureAnimation& animation : animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

bool FigureDescription::HasSkin(std::string_view name) const {
  return std::find(skins.begin(), skins.end(), name) != skins.end();
}

FigureDescription FigureDescription::Parse(std::string_view text, std::string_view figure) {
  FigureDescription description;
  description.figure = std::string(figure);
  // Set before parsing, so the early return for unreadable text still carries a kind.
  description.kind = description.figure;
  json root = json::parse(text, nullptr, false);
  if (!root.is_object()) {
    Log::Errorf("figure {} has an unreadable description", figure);
    return description;
  }
  int problems = 0;
  description.kind = StringOr(root, "kind", description.kind);
  description.size = PairOr(root, "size", description.size, problems);
  description.pivot = PairOr(root, "pivot", description.pivot, problems);
  // One bad side resets both: a size of (2, 0) becomes (1, 1), not (2, 1).
  if (description.size.x <= 0.0f || description.size.y <= 0.0f) {
    ++problems;
    description.size = {1.0f, 1.0f};
  }
  ReadSkins(root, description, problems);
  ReadAnimations(root, description, problems);
  // Must follow ReadSkins, which fills the list the fallback comes from. A named default isn't
  // checked against that list, which Read may still extend from the catalogue.
  description.defaultSkin = StringOr(root, "defaultSkin", description.skins.empty() ? "" : description.skins.front());
  if (problems > 0) Log::Errorf("figure {} description has {} bad entries (skipped)", figure, problems);
  return description;
}

FigureDescription FigureDescription::Load(const std::string& figure) {
  // Every block and every scene load asks again; the file is read once per resource folder.
  static std::unordered_map<std::string, FigureDescription> loaded;
  // The key is every resource root in order, one per line, then the figure, so a change of roots
  // leads to a fresh read instead of a stale entry.
  std::string key;
  for (const std::filesystem::path& root : Resources::Roots()) key += root.string() + '\n';
  key += figure;
  auto found = loaded.find(key);
  if (found != loaded.end()) return found->second;
  // The result for a missing file is kept too, so a file added later isn't noticed while the roots
  // stay the same.
  return loaded.emplace(key, Read(figure)).first->second;
}

FigureDescription FigureDescription::Read(const std::string& figure) {
  std::optional<std::string> text = Resources::LoadText("figures/" + figure);
  // No file is not an error: the figure gets the default description, with its own name as kind.
  if (!text) {
    FigureDescription empty;
    empty.figure = figure;
    empty.kind = figure;
    return empty;
  }
  FigureDescription description = Parse(*text, figure);
  AddCatalogueSkins(*text, description);
  // Catalogue skins arrive after Parse has chosen a default, so a figure whose skins all come from
  // the catalogue gets its default here.
  if (description.defaultSkin.empty() && !description.skins.empty())
    description.defaultSkin = description.skins.front();
  return description;
}

}  // namespace engine
