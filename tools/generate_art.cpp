// Writes every picture the game loads: item and gift icons from the catalogues, theme
// backgrounds and fountains, the themes' moving effects, the unknown country's flag, furniture icons, the
// window icon, the pictures of the menu panels and the challenge runs' creatures, ghosts and spikes.
// Pictures depend only on the catalogue entries, so the same catalogues give the same bytes;
// files whose bytes did not change are left alone.
//
// Usage: generate_art CATALOGUE_DIR OUTPUT_DIR

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtDrawing.h"
#include "ChallengeArt.h"
#include "HouseArt.h"
#include "PanelArt.h"
#include "ThemeArt.h"

namespace {

namespace fs = std::filesystem;

// Names become file names, so only plain ones are drawn: nothing can climb out of the folder.
bool IsSafeName(const std::string& name) {
  // An empty name would give a file called just ".png", and the cap of 64 counts bytes, before
  // Writer adds the extension.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // The ranges are spelled out, so the locale plays no part. Dots, slashes and spaces fail, and
    // so does each byte of a non-ASCII letter.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// Both failures are reported here and come back as an empty optional, so a caller only has to
// report JSON of the wrong shape.
std::optional<nlohmann::json> ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "generate_art: cannot read %s\n", file.c_str());
    return std::nullopt;
  }
  // The false turns exceptions off: a syntax error yields a discarded value instead of a throw,
  // which is why is_discarded is tested next.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    std::fprintf(stderr, "generate_art: %s is not valid JSON\n", file.c_str());
    return std::nullopt;
  }
  return json;
}

// Entries of a catalogue list; entries without a usable name or type are reported and skipped.
std::vector<art::ItemArt> ReadItems(const fs::path& file, bool& ok) {
  // The flag ok is only ever lowered here, so one flag can gather the outcome of several reads. A
  // list that cannot be used lowers it, while a single skipped entry does not.
  std::vector<art::ItemArt> items;
  std::optional<nlohmann::json> json = ReadJson(file);
  if (!json || !json->is_array()) {
    if (json) std::fprintf(stderr, "generate_art: %s is not a list\n", file.c_str());
    ok = false;
    return items;
  }
  for (const nlohmann::json& entry : *json) {
    // The order of these tests matters: contains needs an object to look in, and indexing a const
    // JSON object with a missing key is not allowed, so each contains stands before its index.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("type") ||
        !entry["type"].is_number_integer()) {
      std::fprintf(stderr, "generate_art: %s: skipped an entry without a name and type\n", file.c_str());
      continue;
    }
    // The display name is optional and stays empty when the entry has none or has one that is not
    // a string.
    art::ItemArt item{entry["name"].get<std::string>(), entry["type"].get<int>(), ""};
    if (entry.contains("displayname") && entry["displayname"].is_string())
      item.displayName = entry["displayname"].get<std::string>();
    if (!IsSafeName(item.name)) {
      std::fprintf(stderr, "generate_art: %s: skipped the unusable item name \"%s\"\n", file.c_str(),
                   item.name.c_str());
      continue;
    }
    items.push_back(item);
  }
  return items;
}

// Furniture pieces are listed per floor as "ID_PRICE".
std::set<int> ReadFurnitureIds(const fs::path& file, bool& ok) {
  // The set merges a piece listed on several floors and hands the ids back in ascending order, so
  // each icon is drawn once.
  std::set<int> ids;
  std::optional<nlohmann::json> json = ReadJson(file);
  if (!json || !json->is_array()) {
    if (json) std::fprintf(stderr, "generate_art: %s is not a list\n", file.c_str());
    ok = false;
    return ids;
  }
  for (const nlohmann::json& floor : *json) {
    // A floor without a furniture list is passed over without a message, and ok stays as it was.
    if (!floor.is_object() || !floor.contains("furnitureInfo") || !floor["furnitureInfo"].is_array()) continue;
    for (const nlohmann::json& info : floor["furnitureInfo"]) {
      // An entry that is not a string becomes empty text, finds no digits below and is reported
      // like any other malformed one.
      std::string text = info.is_string() ? info.get<std::string>() : "";
      // Counting stops at nine digits because 999999999 still fits an int, so stoi cannot
      // overflow. "12_500" counts two digits and gives id 12; a ten-digit id has a digit where the
      // underscore must be and is skipped.
      std::size_t digits = 0;
      while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9') ++digits;
      if (digits == 0 || digits >= text.size() || text[digits] != '_') {
        std::fprintf(stderr, "generate_art: %s: skipped the furniture entry \"%s\"\n", file.c_str(), text.c_str());
        continue;
      }
      ids.insert(std::stoi(text.substr(0, digits)));
    }
  }
  return ids;
}

// SDL_image encodes into memory so the result can be compared with what is on disk.
std::string EncodePng(const art::Canvas& canvas) {
  // The surface made next borrows these pixels without copying them, so the vector has to live
  // until the surface is freed.
  std::vector<std::uint8_t> pixels = canvas.ToRgba8();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.Width(), canvas.Height(), 32,
                                                            canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  std::string bytes;
  // A hand-made SDL stream: its write callback appends to the string that data1 points to, so
  // bytes must outlive the stream.
  SDL_RWops* out = SDL_AllocRW();
  out->hidden.unknown.data1 = &bytes;
  // SDL expects the number of objects written, not the number of bytes, hence count is returned
  // although size * count bytes are appended.
  out->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(context->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  // Minus one tells SDL that the size is unknown and seeking is not supported; the stream can only
  // grow at its end.
  out->size = [](SDL_RWops*) -> Sint64 { return -1; };
  out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  out->close = [](SDL_RWops* context) -> int {
    SDL_FreeRW(context);
    return 0;
  };
  // The final 1 makes SDL_image close the stream, and the close callback frees it, so it must not
  // be touched afterwards.
  int result = IMG_SavePNG_RW(surface, out, 1);
  SDL_FreeSurface(surface);
  return result == 0 ? bytes : std::string();
}

bool WriteIfChanged(const fs::path& file, const std::string& bytes) {
  {
    // The iterators read the buffer directly, so reaching the end leaves the stream good; it is
    // false when the file did not open, and then the file is written. The inner block closes the
    // reader before the same path is opened for writing.
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && old == bytes) return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Saves pictures under one root and remembers whether any save failed. A failure does not stop
// later saves; it shows up in Ok at the end.
class Writer {
 public:
  explicit Writer(fs::path root) : root_(std::move(root)) {}

  void Save(const std::string& folder, const std::string& name, const art::Canvas& canvas) {
    fs::path dir = folder.empty() ? root_ : root_ / folder;
    std::error_code error;
    fs::create_directories(dir, error);
    fs::path file = dir / (name + ".png");
    std::string bytes = EncodePng(canvas);
    // The tests run left to right, so a picture that failed to encode never reaches WriteIfChanged
    // and cannot truncate the file already there.
    if (error || bytes.empty() || !WriteIfChanged(file, bytes)) {
      std::fprintf(stderr, "generate_art: cannot write %s\n", file.c_str());
      ok_ = false;
    }
  }

  bool Ok() const { return ok_; }

 private:
  fs::path root_;
  bool ok_ = true;
};

void WriteCatalogueArt(Writer& writer, const std::vector<art::ItemArt>& items) {
  std::set<std::string> drawn;
  for (const art::ItemArt& item : items) {
    // The first entry of a name wins. Since main puts the shop items before the gifts, a shared
    // name is drawn from its shop entry.
    if (!drawn.insert(item.name).second) continue;  // gifts repeat shop items
    writer.Save("IconShop", item.name, art::DrawItemIcon(item));
    if (item.type == static_cast<int>(art::ItemKind::Theme)) {
      writer.Save("Themes", item.name, art::DrawThemeBackground(item));
      writer.Save("Fountains", item.name, art::DrawFountain(item));
    }
  }
}

}  // namespace

// Exit code 2 means wrong arguments, 1 that a catalogue or a picture failed, and 0 that all went
// well. A failure in one step does not keep the later pictures from being written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CATALOGUE_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  fs::path catalogues = argv[1];
  Writer writer(argv[2]);
  bool ok = true;

  std::vector<art::ItemArt> items = ReadItems(catalogues / "ItemData.json", ok);
  std::vector<art::ItemArt> gifts = ReadItems(catalogues / "DailyGiftData.json", ok);
  items.insert(items.end(), gifts.begin(), gifts.end());
  WriteCatalogueArt(writer, items);

  for (int id : ReadFurnitureIds(catalogues / "FurnitureData.json", ok)) {
    writer.Save("FurnitureIcons", std::to_string(id), art::DrawFurnitureIcon(id));
  }
  // The file is read again because floor pictures are counted by position in the list, whatever
  // each entry holds: three entries give floor_0 to floor_2. If it cannot be used,
  // ReadFurnitureIds has already lowered ok.
  std::optional<nlohmann::json> floors = ReadJson(catalogues / "FurnitureData.json");
  for (std::size_t floor = 0; floors && floors->is_array() && floor < floors->size(); ++floor) {
    writer.Save("House", "floor_" + std::to_string(floor), art::DrawFloorBought(static_cast<int>(floor)));
  }
  writer.Save("House", "floor_locked", art::DrawFloorLocked());
  writer.Save("UI", "ice_cream", art::DrawIceCream());
  writer.Save("flag", "unknow", art::DrawUnknownFlag());
  writer.Save("", "app_icon", art::DrawAppIcon());
  for (const art::PanelPicture& picture : art::PanelPictures()) writer.Save("UI", picture.name, picture.draw());
  for (const art::ThemeEffectPicture& picture : art::ThemeEffectPictures()) {
    writer.Save("ThemeEffects", picture.theme, picture.draw());
  }
  // The five challenge modes' backgrounds and fountains, in the looks their level paths name:
  // space by night, candy land, Halloween, ice and the sea.
  constexpr int kTheme = static_cast<int>(art::ItemKind::Theme);
  // These entries are built here rather than read, so they are drawn even when no catalogue could
  // be loaded.
  for (const art::ItemArt& mode :
       {art::ItemArt{"challenge_1", kTheme, "city"}, art::ItemArt{"challenge_2", kTheme, "candy"},
        art::ItemArt{"challenge_3", kTheme, "pumpkin"}, art::ItemArt{"challenge_4", kTheme, "snow"},
        art::ItemArt{"challenge_5", kTheme, "beach"}}) {
    writer.Save("Themes", mode.name, art::DrawThemeBackground(mode));
    writer.Save("Fountains", mode.name, art::DrawFountain(mode));
  }
  for (const art::ChallengePicture& picture : art::ChallengePictures()) {
    writer.Save("Challenge", picture.name, picture.draw());
  }
  return ok && writer.Ok() ? 0 : 1;
}
