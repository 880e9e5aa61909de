#include "engine/SpriteLibrary.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include <SDL_image.h>

#include "engine/Log.h"

namespace engine {
namespace {

struct Library {
  std::filesystem::path root = "assets";
  std::unordered_map<std::string, Sprite> sprites;
};

Library& library() {
  static Library instance;
  return instance;
}

// Names come from catalogues and stored records: they may name a sub-folder but never
// leave the picture folder.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size from a PNG file's header chunk (signature, IHDR length and type, then width and
// height, big-endian); nothing when the file does not start like a PNG.
std::optional<PictureSize> ReadPngSize(const std::filesystem::path& path) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return std::nullopt;
  if (!std::equal(header + 12, header + 16, "IHDR")) return std::nullopt;
  auto bigEndian = [&](int at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
  };
  std::uint32_t width = bigEndian(16);
  std::uint32_t height = bigEndian(20);
  constexpr std::uint32_t kLargest = 1u << 15;
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

Sprite LoadFromDisk(const std::string& name) {
  std::optional<std::filesystem::path> path = SpriteLibrary::PathOf(name);
  if (!path) {
    Log::Errorf("Missing picture \"{}\"", name);
    return Sprite(std::make_shared<SpriteAsset>(name, nullptr, 100.0f, Vec2{0.5f, 0.5f}));
  }
  // Only the size is read now; the pixels are decoded when the picture is first drawn.
  if (std::optional<PictureSize> size = ReadPngSize(*path)) {
    auto decode = [name, file = path->string()]() -> SDL_Surface* {
      SDL_Surface* decoded = IMG_Load(file.c_str());
      if (!decoded) Log::Errorf("Cannot read picture \"{}\" ({}): {}", name, file, IMG_GetError());
      return decoded;
    };
    return Sprite(
        std::make_shared<SpriteAsset>(name, std::move(decode), size->width, size->height, 100.0f, Vec2{0.5f, 0.5f}));
  }
  SDL_Surface* surface = IMG_Load(path->string().c_str());
  if (!surface) Log::Errorf("Cannot read picture \"{}\" ({}): {}", name, path->string(), IMG_GetError());
  return Sprite(std::make_shared<SpriteAsset>(name, surface, 100.0f, Vec2{0.5f, 0.5f}));
}

}  // namespace

void SpriteLibrary::SetRoot(const std::filesystem::path& root) {
  library().root = root;
  // A picture missing under the old folder may be there under the new one.
  std::erase_if(library().sprites, [](const auto& entry) { return !entry.second.loaded(); });
}

std::optional<std::filesystem::path> SpriteLibrary::PathOf(const std::string& name) {
  if (!IsSafeName(name)) return std::nullopt;
  std::filesystem::path path = library().root / (name + ".png");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

Sprite SpriteLibrary::Get(const std::string& name) {
  auto& sprites = library().sprites;
  auto found = sprites.find(name);
  if (found != sprites.end()) return found->second;
  Sprite sprite = LoadFromDisk(name);
  sprites.emplace(name, sprite);
  return sprite;
}

void SpriteLibrary::Register(const std::string& name, Sprite sprite) { library().sprites[name] = std::move(sprite); }

bool SpriteLibrary::Has(const std::string& name) {
  auto& sprites = library().sprites;
  auto found = sprites.find(name);
  if (found != sprites.end()) return found->second.loaded();
  return PathOf(name).has_value();
}

void SpriteLibrary::Clear() { library().sprites.clear(); }

}  // namespace engine
