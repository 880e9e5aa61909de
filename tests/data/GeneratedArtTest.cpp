/*
 * Checks the generated pictures in the build directory and the drawing functions behind them. The
 * first tests go from the catalogues to file names, so an item added without its picture fails.
 * The next load the pictures and count pixels by alpha to judge size, shape, translucency and
 * repetition. One runs the generator again into a second folder and compares bytes. The last ones
 * draw in memory and need no files.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ArtDrawing.h"
#include "ChallengeArt.h"
#include "data/Catalogues.h"

namespace {

namespace fs = std::filesystem;

// These pictures must have been generated before the tests run.
const fs::path kGenerated = fs::path(CAPY_BINARY_DIR) / "generated" / "assets";

// Binary mode keeps the bytes exact, as whole picture files are compared through this. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. After an error the list may be empty, which callers looping over it have to rule
// out for themselves.
std::vector<ItemData> Catalogue(const std::string& name) {
  auto parsed = ParseItemCatalogue(name, ReadFile(fs::path(CAPY_ASSET_DIR) / (name + ".json")));
  EXPECT_FALSE(parsed.error.has_value()) << name;
  return parsed.entries;
}

fs::path Picture(const std::string& folder, const std::string& name) { return kGenerated / folder / (name + ".png"); }

// A picture file read as RGBA pixels, freed at the end of the scope; no surface when the
// file did not load.
class RgbaPicture {
 public:
  // The conversion makes a second surface, so the loaded one is freed here and only the converted
  // one is kept. RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which
  // Channel() relies on.
  explicit RgbaPicture(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  RgbaPicture(const RgbaPicture&) = delete;
  RgbaPicture& operator=(const RgbaPicture&) = delete;
  // SDL_FreeSurface accepts null, so a picture that did not load needs no check.
  ~RgbaPicture() { SDL_FreeSurface(surface); }

  // Channel k (0 red … 3 alpha) of the pixel at x, y.
  int Channel(int x, int y, int k) const {
    // Rows are pitch bytes apart, which can be more than four times the width. With a pitch of
    // 128, the alpha at x 2, y 1 is byte 128 + 8 + 3 = 139. The surface must have loaded and the
    // point must lie inside it.
    return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x * 4 + k];
  }
  int Alpha(int x, int y) const { return Channel(x, y, 3); }

  SDL_Surface* surface = nullptr;
};

TEST(GeneratedArt, EveryCatalogueItemAndGiftHasAnIcon) {
  for (const char* catalogue : {"ItemData", "DailyGiftData"}) {
    std::vector<ItemData> items = Catalogue(catalogue);
    ASSERT_FALSE(items.empty()) << catalogue;
    for (const ItemData& item : items) EXPECT_TRUE(fs::is_regular_file(Picture("IconShop", item.name))) << item.name;
  }
}

TEST(GeneratedArt, EveryThemeHasABackgroundAndAFountain) {
  int themes = 0;
  for (const ItemData& item : Catalogue("ItemData")) {
    if (item.type != ItemType::Theme) continue;
    ++themes;
    EXPECT_TRUE(fs::is_regular_file(Picture("Themes", item.name))) << item.name;
    EXPECT_TRUE(fs::is_regular_file(Picture("Fountains", item.name))) << item.name;
  }
  // Without a single theme the loop would check nothing and pass, so the count must be above zero.
  EXPECT_GT(themes, 0);
}

TEST(GeneratedArt, EveryFurniturePieceHasAnIconNamedByItsId) {
  auto floors = nlohmann::json::parse(ReadFile(fs::path(CAPY_ASSET_DIR) / "FurnitureData.json"));
  int pieces = 0;
  for (const auto& floor : floors) {
    for (const auto& info : floor.at("furnitureInfo")) {
      std::string text = info.get<std::string>();
      // The id is the part before the first underscore: "12_3" gives "12". Without an underscore
      // find() returns npos, and the whole text is the id.
      std::string id = text.substr(0, text.find('_'));
      EXPECT_TRUE(fs::is_regular_file(Picture("FurnitureIcons", id))) << text;
      ++pieces;
    }
  }
  EXPECT_GT(pieces, 0);
}

TEST(GeneratedArt, FlagsAreTheCountriesOwnPicturesBesideTheUnknownCountry) {
  for (const char* code : {"unknow", "us", "vn", "jp", "gb", "zw", "ad"})
    EXPECT_TRUE(fs::is_regular_file(Picture("flag", code))) << code;
  // Codes are lower case in the file names, and telling "US" from "us" takes a case-sensitive file
  // system.
  EXPECT_FALSE(fs::exists(Picture("flag", "US")));
  EXPECT_FALSE(fs::exists(Picture("flag", "zz"))) << "no country";
  // A country's flag must be the source picture byte for byte, not one drawn or encoded again.
  EXPECT_EQ(ReadFile(Picture("flag", "jp")), ReadFile(fs::path(CAPY_FLAG_SOURCE_DIR) / "jp.png"));
  int count = 0;
  for (const auto& entry : fs::directory_iterator(kGenerated / "flag")) count += entry.path().extension() == ".png";
  EXPECT_GT(count, 240);
  EXPECT_TRUE(fs::is_regular_file(kGenerated / "app_icon.png"));
}

TEST(GeneratedArt, NoTwoSkinsLookTheSame) {
  std::set<std::string> skins;
  int skinCount = 0;
  for (const ItemData& item : Catalogue("ItemData")) {
    if (item.type != ItemType::PlayerSkin && item.type != ItemType::TofuSkin) continue;
    // The whole file stands for the look. Identical files fall together in the set, which then
    // holds fewer entries than there are skins.
    skins.insert(ReadFile(Picture("IconShop", item.name)));
    ++skinCount;
  }
  EXPECT_EQ(skins.size(), static_cast<std::size_t>(skinCount));
}

TEST(GeneratedArt, PicturesLoadAtTheirSizesWithAClearIconBackground) {
  struct Case {
    fs::path file;
    int width;
    int height;
  };
  for (const Case& c : {Case{Picture("IconShop", "cat_1"), art::kIconSize, art::kIconSize},
                        Case{Picture("IconShop", "gold"), art::kIconSize, art::kIconSize},
                        Case{Picture("Themes", "500"), art::kThemeWidth, art::kThemeHeight},
                        Case{Picture("Fountains", "500"), art::kFountainWidth, art::kFountainHeight},
                        Case{Picture("flag", "unknow"), art::kFlagWidth, art::kFlagHeight},
                        Case{kGenerated / "app_icon.png", art::kAppIconSize, art::kAppIconSize}}) {
    SDL_Surface* surface = IMG_Load(c.file.c_str());
    ASSERT_NE(surface, nullptr) << c.file << ": " << IMG_GetError();
    EXPECT_EQ(surface->w, c.width) << c.file;
    EXPECT_EQ(surface->h, c.height) << c.file;
    SDL_FreeSurface(surface);
  }
  RgbaPicture icon(Picture("IconShop", "tofu_1"));
  ASSERT_NE(icon.surface, nullptr);
  // The corner shows whether the background is clear, and the centre whether the figure is solid.
  EXPECT_EQ(icon.Alpha(0, 0), 0);
  EXPECT_EQ(icon.Alpha(art::kIconSize / 2, art::kIconSize / 2), 255);
}

// The pictures of the reward, shop, daily gift and store screens, by the names they load.
// Translucent ones are laid over what is behind them and have no opaque pixel; every one
// leaves its corners clear, so its own shape shows on any panel.
TEST(GeneratedArt, PanelPicturesHaveTheirSizesAndShapes) {
  struct Case {
    const char* name;
    int width;
    int height;
    bool translucent;
  };
  const Case cases[] = {
      {"gift_pack", 256, 256, false}, {"cell_base", 200, 200, false},  {"cell_selected", 200, 200, false},
      {"lock", 96, 96, false},        {"ad_mark", 120, 80, false},     {"taken_mark", 96, 96, false},
      {"dot_base", 32, 32, true},     {"dot_selected", 32, 32, false}, {"coin", 96, 96, false},
      {"bar_back", 400, 48, true},    {"bar_fill", 400, 48, false},    {"light_rays", 512, 512, true},
      {"sparkle", 32, 32, false},
  };
  std::set<std::string> looks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = Picture("UI", c.name);
    // Collects the files' bytes, so that the final count shows whether two names share one
    // picture.
    looks.insert(ReadFile(file));
    RgbaPicture picture(file);
    ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
    const SDL_Surface* rgba = picture.surface;
    EXPECT_EQ(rgba->w, c.width);
    EXPECT_EQ(rgba->h, c.height);
    int drawn = 0;
    int opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        drawn += picture.Alpha(x, y) > 0;
        opaque += picture.Alpha(x, y) == 255;
      }
    }
    // At least a tenth of the picture must be drawn, which for 256 by 256 means more than 6553
    // pixels. This catches an empty or nearly empty file of the right size.
    EXPECT_GT(drawn, rgba->w * rgba->h / 10);
    if (c.translucent) {
      EXPECT_EQ(opaque, 0) << "meant to be translucent";
    } else {
      // Half the share asked of drawn pixels, since soft edges and shading are drawn without being
      // opaque.
      EXPECT_GT(opaque, rgba->w * rgba->h / 20) << "meant to be opaque";
    }
    int right = rgba->w - 1;
    int bottom = rgba->h - 1;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{right, 0}, std::pair{0, bottom}, std::pair{right, bottom}}) {
      EXPECT_EQ(picture.Alpha(x, y), 0) << "corner " << x << "," << y;
    }
  }
  EXPECT_EQ(looks.size(), std::size(cases)) << "two panel pictures are the same file";
}

// The moving effects of the themes, one row a picture: translucent all over, since they lie
// over the whole run, and repeating along the way they move, so sliding one by a repeat and
// wrapping round shows no seam.
TEST(GeneratedArt, ThemeEffectPicturesAreTranslucentAndRepeatAlongTheirMotion) {
  struct Case {
    const char* theme;
    int width;
    int height;
    int periodX;
    int periodY;
  };
  // One of the two periods is 0, the axis the effect does not move along. The other divides the
  // size evenly: 1440 / 480 and 810 / 270 give three repeats, 1080 / 540 gives two.
  const Case cases[] = {
      {"504", 540, 1440, 0, 480},  // city lights rising
      {"505", 810, 360, 270, 0},   // sand blowing across
      {"506", 1080, 300, 540, 0},  // fog drifting across
      {"507", 540, 1440, 0, 480},  // candy bubbles rising
  };
  std::set<std::string> looks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    fs::path file = Picture("ThemeEffects", c.theme);
    looks.insert(ReadFile(file));
    RgbaPicture picture(file);
    ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
    const SDL_Surface* rgba = picture.surface;
    EXPECT_EQ(rgba->w, c.width);
    EXPECT_EQ(rgba->h, c.height);
    int drawn = 0;
    int opaque = 0;
    int seams = 0;
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        drawn += picture.Alpha(x, y) > 0;
        opaque += picture.Alpha(x, y) == 255;
        int nextX = x + c.periodX;
        int nextY = y + c.periodY;
        // The last repeat has no partner further on. For 504 that is rows 960 to 1439, which have
        // already been compared as the partners of rows 480 to 959.
        if (nextX >= rgba->w || nextY >= rgba->h) continue;
        // Each channel may differ by up to 2, which leaves room for rounding; a larger step counts
        // as a seam.
        for (int k = 0; k < 4; ++k) seams += std::abs(picture.Channel(x, y, k) - picture.Channel(nextX, nextY, k)) > 2;
      }
    }
    EXPECT_GT(drawn, rgba->w * rgba->h / 20);
    EXPECT_EQ(opaque, 0);
    EXPECT_EQ(seams, 0) << "does not repeat every " << c.periodX << " across and " << c.periodY << " down";
  }
  EXPECT_EQ(looks.size(), std::size(cases)) << "two themes share an effect";
}

// A theme background is opaque from top to bottom: the run scrolls all of it into view.
TEST(GeneratedArt, ThemeBackgroundsAreOpaqueAllTheWayUp) {
  RgbaPicture picture(Picture("Themes", "506"));
  ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
  int clear = 0;
  // Looks at every seventh row and every third column, which still spreads over the whole picture
  // with a fraction of the reads.
  for (int y = 0; y < picture.surface->h; y += 7) {
    for (int x = 0; x < picture.surface->w; x += 3) clear += picture.Alpha(x, y) != 255;
  }
  EXPECT_EQ(clear, 0);
}

// The generator run again writes the same bytes: a build never changes a picture by itself.
// The challenge runs' creatures, ghost sheet and spikes: each at its size, with clear corners
// so it shows its own shape over the run (the sheet's top and the spikes' feet reach the
// edge they lie on), and a good part of it drawn.
TEST(GeneratedArt, ChallengePiecesHaveTheirSizesAndShapes) {
  // The names and sizes come from the drawing code's own list, so a piece added there is checked
  // here without a change.
  for (const art::ChallengePicture& piece : art::ChallengePictures()) {
    SCOPED_TRACE(piece.name);
    RgbaPicture picture(Picture("Challenge", piece.name));
    ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
    EXPECT_EQ(picture.surface->w, piece.width);
    EXPECT_EQ(picture.surface->h, piece.height);
    // One clear corner on the left is enough, because a piece may fill the edge it lies on at the
    // top or at the bottom.
    EXPECT_TRUE(picture.Alpha(0, 0) == 0 || picture.Alpha(0, piece.height - 1) == 0);
    int drawn = 0;
    for (int y = 0; y < piece.height; ++y) {
      for (int x = 0; x < piece.width; ++x) drawn += picture.Alpha(x, y) > 0;
    }
    EXPECT_GT(drawn, piece.width * piece.height / 4);
  }
}

TEST(GeneratedArt, GeneratorWritesTheSamePanelPicturesAgain) {
  const fs::path again = fs::path(CAPY_BINARY_DIR) / "generated-again";
  // Clears what an interrupted run left, so that old files cannot stand in for ones the generator
  // failed to write.
  fs::remove_all(again);
  const fs::path generator = fs::path(CAPY_BINARY_DIR) / "tools" / "generate_art";
  // The dummy video driver lets SDL run without a display. The single quotes keep paths with
  // spaces in one piece for the shell.
  std::string command =
      "SDL_VIDEODRIVER=dummy '" + generator.string() + "' '" + CAPY_ASSET_DIR + "' '" + again.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const char* folder : {"UI", "ThemeEffects"}) {
    for (const auto& entry : fs::directory_iterator(kGenerated / folder)) {
      // Goes by the build's file names. A picture the second run did not write reads as empty and
      // so comes out different.
      bool same = ReadFile(entry.path()) == ReadFile(again / folder / entry.path().filename());
      EXPECT_TRUE(same) << folder << "/" << entry.path().filename() << " came out different";
      ++compared;
    }
  }
  // The 13 panel pictures and 4 theme effects listed in the tests above; the minimum keeps empty
  // folders from passing.
  EXPECT_GE(compared, 13 + 4);
  fs::remove_all(again);
}

bool SamePixels(const art::Canvas& a, const art::Canvas& b) {
  // The sizes are compared as well because the bytes alone do not tell shapes apart: 2 by 8 and 4
  // by 4 pixels both give 64 bytes.
  return a.Width() == b.Width() && a.Height() == b.Height() && a.ToRgba8() == b.ToRgba8();
}

TEST(ArtDrawing, SameNameDrawsTheSamePictureAndAnotherNameADifferentOne) {
  art::ItemArt skin{"cat_7", 1, "Mint"};
  EXPECT_TRUE(SamePixels(art::DrawItemIcon(skin), art::DrawItemIcon(skin)));
  // Only the name differs here, with type and display name the same, so the name alone must change
  // the drawing.
  EXPECT_FALSE(SamePixels(art::DrawItemIcon(skin), art::DrawItemIcon({"cat_8", 1, "Mint"})));
  art::ItemArt theme{"504", 4, "Night City"};
  EXPECT_TRUE(SamePixels(art::DrawFountain(theme), art::DrawFountain(theme)));
  EXPECT_TRUE(SamePixels(art::DrawUnknownFlag(), art::DrawUnknownFlag()));
}

TEST(ArtDrawing, ANewItemOfEachTypeGetsAPicture) {
  // Names and display names no table knows still get drawn, in their type's style.
  for (int type = 0; type <= 6; ++type) {
    art::Canvas icon = art::DrawItemIcon({"brand_new_" + std::to_string(type), type, "Zzyzx"});
    std::vector<std::uint8_t> pixels = icon.ToRgba8();
    std::size_t drawn = 0;
    // Alpha is the last of each pixel's four bytes, so the loop starts at 3 and steps by 4.
    for (std::size_t i = 3; i < pixels.size(); i += 4) drawn += pixels[i] > 0;
    // Dividing by 4 turns bytes into pixels, and by 10 takes a tenth of them: a 100 by 100 icon
    // has 40000 bytes and needs more than 1000 drawn pixels.
    EXPECT_GT(drawn, pixels.size() / 4 / 10) << "type " << type;
  }
}

}  // namespace
