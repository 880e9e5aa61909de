#include "engine/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <SDL_image.h>

#include "engine/Log.h"

namespace engine {
namespace {

// What the loader thread may hold at once: a few full-screen pictures and the icons
// around them.
constexpr std::size_t kMostDecodedAheadPixels = 16u * 1024u * 1024u;
constexpr std::size_t kMostDecodedAheadPictures = 64;

struct Library {
  std::filesystem::path root = "assets";
  std::unordered_map<std::string, Sprite> sprites;
  std::vector<std::string> decodedNames;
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

// Pixels as every renderer takes them (see TextureCache), so that converting them is part
// of the decode, wherever that runs.
SDL_Surface* DecodeFile(const std::string& file) {
  SDL_Surface* decoded = IMG_Load(file.c_str());
  if (!decoded || decoded->format->format == SDL_PIXELFORMAT_ARGB8888) return decoded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  return converted;
}

// Decodes a list of files on a thread of its own; whoever takes a file's pixels before
// they are ready waits for them.
class AheadDecoder {
 public:
  AheadDecoder() = default;
  AheadDecoder(const AheadDecoder&) = delete;
  AheadDecoder& operator=(const AheadDecoder&) = delete;
  ~AheadDecoder() { Stop(); }

  bool running() const { return thread_.joinable(); }
  void Start(std::vector<std::string> files);
  // The file's pixels (null when they could not be decoded); nothing when the file is not
  // on the list, was taken already, or is not begun yet.
  std::optional<SDL_Surface*> Take(const std::string& file);
  // Waits for the thread and frees what nobody took.
  void Stop();
  int takenCount() const { return taken_.load(); }
  bool allBegun();

 private:
  enum class Stage { Waiting, Decoding, Done, Taken };
  struct Picture {
    std::string file;
    SDL_Surface* pixels = nullptr;
    Stage stage = Stage::Waiting;
  };
  void DecodeAll();

  std::mutex mutex_;
  std::condition_variable decoded_;
  std::vector<Picture> pictures_;  // fixed while the thread runs; only the flags change
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> taken_{0};
};

void AheadDecoder::Start(std::vector<std::string> files) {
  Stop();
  for (std::string& file : files) pictures_.push_back(Picture{std::move(file)});
  if (pictures_.empty()) return;
  try {
    thread_ = std::thread([this] { DecodeAll(); });
  } catch (const std::system_error& failure) {
    Log::Debugf("No loader thread for the first pictures: {}", failure.what());
    pictures_.clear();
  }
}

void AheadDecoder::DecodeAll() {
  for (Picture& picture : pictures_) {
    {
      std::lock_guard lock(mutex_);
      if (picture.stage != Stage::Waiting) continue;
      picture.stage = Stage::Decoding;
    }
    SDL_Surface* pixels = stopping_.load() ? nullptr : DecodeFile(picture.file);
    std::lock_guard lock(mutex_);
    picture.pixels = pixels;
    picture.stage = Stage::Done;
    decoded_.notify_all();
  }
}

bool AheadDecoder::allBegun() {
  std::lock_guard lock(mutex_);
  return std::none_of(pictures_.begin(), pictures_.end(),
                      [](const Picture& picture) { return picture.stage == Stage::Waiting; });
}

// A picture the thread has not begun is left to the caller, who decodes it at once rather
// than wait for the ones before it.
std::optional<SDL_Surface*> AheadDecoder::Take(const std::string& file) {
  std::unique_lock lock(mutex_);
  auto found = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& picture) {
    return picture.file == file && picture.stage != Stage::Taken;
  });
  if (found == pictures_.end()) return std::nullopt;
  if (found->stage == Stage::Waiting) {
    found->stage = Stage::Taken;
    return std::nullopt;
  }
  decoded_.wait(lock, [&] { return found->stage == Stage::Done; });
  found->stage = Stage::Taken;
  ++taken_;
  SDL_Surface* pixels = found->pixels;
  found->pixels = nullptr;
  return pixels;
}

void AheadDecoder::Stop() {
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
  for (Picture& picture : pictures_) {
    if (picture.pixels) SDL_FreeSurface(picture.pixels);
  }
  pictures_.clear();
  stopping_.store(false);
}

AheadDecoder& Decoder() {
  static AheadDecoder decoder;
  return decoder;
}

void NoteDecoded(const std::string& name) {
  std::vector<std::string>& names = library().decodedNames;
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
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
      NoteDecoded(name);
      // A picture the loader thread could not decode is tried again here, to say why.
      if (std::optional<SDL_Surface*> ahead = Decoder().Take(file); ahead && *ahead) return *ahead;
      SDL_Surface* decoded = DecodeFile(file);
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

void SpriteLibrary::Clear() {
  Decoder().Stop();
  library().sprites.clear();
  library().decodedNames.clear();
}

void SpriteLibrary::DecodeAhead(const std::vector<std::string>& names) {
  if (Decoder().running()) return;
  std::vector<std::string> files;
  std::size_t pixels = 0;
  for (const std::string& name : names) {
    if (files.size() >= kMostDecodedAheadPictures) break;
    std::optional<std::filesystem::path> path = PathOf(name);
    std::optional<PictureSize> size = path ? ReadPngSize(*path) : std::nullopt;
    if (!size) continue;
    std::size_t picturePixels = static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height);
    if (pixels + picturePixels > kMostDecodedAheadPixels) continue;
    pixels += picturePixels;
    files.push_back(path->string());
  }
  Decoder().Start(std::move(files));
}

std::vector<std::string> SpriteLibrary::DecodedNames() { return library().decodedNames; }

int SpriteLibrary::decodedAheadCount() { return Decoder().takenCount(); }

bool SpriteLibrary::decodesAheadBegun() { return Decoder().allBegun(); }

void SpriteLibrary::DropUnclaimedDecodes() { Decoder().Stop(); }

}  // namespace engine
