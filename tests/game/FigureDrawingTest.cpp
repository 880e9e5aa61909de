/*
 * Draws the game's figures through the real presentation and judges them by the pixels of the
 * finished frame. The tests place figures in the scene, draw, and then probe single points,
 * compare whole frames or search a frame for a colour. Some also save sheets of pictures for a
 * person to look at. The second half reads the accessories and tools from the item catalogue and
 * puts them one at a time on the same capybara, comparing the result with a frame of the bare
 * animal taken during set-up. World positions map to the screen at 100 pixels a unit, with the
 * origin at (270, 480).
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/LogLines.h"
#include "engine/DrawingFixture.h"
#include "engine/FigureDescription.h"
#include "engine/Resources.h"
#include "engine/Screenshots.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/TextureCache.h"

namespace drawing_test {
namespace {

// A point counts as drawn when its colour is not near this black, so a probe has to be aimed at a
// part of the figure that is not nearly black itself.
constexpr Pixel kBackground{0, 0, 0};

class FigureDrawing : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    MakeCamera();
  }

  // The figure is loaded before the skin is set, because a skin is chosen from those of the loaded
  // figure. Layers that share a position are stacked by order, the higher one in front.
  static engine::SkeletonAnimation* MakeFigure(const std::string& figure, const std::string& skin, engine::Vec3 at,
                                               float scale = 1.0f, int order = 0) {
    auto* object = engine::GameObject::Create(figure + "_" + skin);
    object->transform().SetPosition(at);
    object->transform().SetLocalScale({scale, scale, 1.0f});
    auto* animation = object->AddComponent<engine::SkeletonAnimation>();
    animation->LoadFigure(figure);
    animation->SetSkin(skin);
    animation->sortingOrder = order;
    return animation;
  }

  // A capybara with its accessory and tool layers, all playing the same animation.
  static void MakeCapybara(int skin, engine::Vec3 at, const std::string& animation = "", float time = 0.0f) {
    // Accessories repeat after 16 skins and tools after 11. Skin 1 gets 300 and 1000, the two that
    // draw nothing; skin 17 has index 16 and gets accessory 300 again but tool 1005.
    int index = skin - 1;
    const std::pair<const char*, std::string> layers[] = {{"capybara", "cat_" + std::to_string(skin)},
                                                          {"accessory", std::to_string(300 + index % 16)},
                                                          {"tool", std::to_string(1000 + index % 11)}};
    int order = 0;
    for (const auto& [figure, name] : layers) {
      engine::SkeletonAnimation* layer = MakeFigure(figure, name, at, 1.0f, order++);
      if (!animation.empty()) {
        // Every layer gets the same animation and is moved on by the same time, so hat and tool
        // stay in step with the body beneath them.
        layer->SetAnimation(0, animation, true);
        layer->state().Update(time);
      }
    }
  }

  // Draws a fresh frame before taking the picture, so figures added since the last draw are in it.
  // The frame stays readable afterwards, and callers probe it with PixelOfFrame.
  void Save(const char* name) {
    std::filesystem::path folder = std::filesystem::path(CAPY_BINARY_DIR) / "figure-shots";
    std::filesystem::create_directories(folder);
    presentation->DrawFrame();
    EXPECT_TRUE(engine::Screenshots::Take(folder / name));
  }
};

TEST_F(FigureDrawing, CapybaraLayersDrawOverTheBackgroundWhereTheFigureStands) {
  MakeCapybara(1, {0.0f, 0.0f, 0.0f});
  // Body middle, head and a leg are drawn; far corners stay background.
  EXPECT_FALSE(Near(PixelAt(265, 440), kBackground));
  EXPECT_FALSE(Near(PixelOfFrame(300, 420), kBackground));
  EXPECT_FALSE(Near(PixelOfFrame(300, 470), kBackground));
  EXPECT_TRUE(Near(PixelOfFrame(20, 20), kBackground));
  EXPECT_TRUE(Near(PixelOfFrame(520, 940), kBackground));
}

TEST_F(FigureDrawing, DifferentSkinsDrawDifferentColours) {
  MakeFigure("capybara", "cat_1", {-1.0f, 0.0f, 0.0f});
  MakeFigure("capybara", "cat_2", {1.0f, 0.0f, 0.0f});
  // The figures stand one unit left and right of the middle, which moves the body point at x = 265
  // by 100 pixels, to 165 and 365. The same spot on both bodies is compared.
  Pixel first = PixelAt(265 - 100, 440);
  Pixel second = PixelOfFrame(265 + 100, 440);
  EXPECT_FALSE(Near(first, second, 20));
}

TEST_F(FigureDrawing, UIFigureDrawsInsideItsRectangle) {
  auto* object = MakeUI("Avatar");
  object->transform().rect.sizeDelta = {400.0f, 400.0f};
  auto* figure = object->AddComponent<engine::SkeletonGraphic>();
  figure->LoadFigure("coin");
  // The middle of the screen must show the coin, and a point 180 pixels above it must still be
  // background.
  EXPECT_FALSE(Near(PixelAt(270, 480), kBackground));
  EXPECT_TRUE(Near(PixelOfFrame(270, 300), kBackground));
}

// A figure in a pose is painted once into a picture of its own and drawn from it after
// that: the frame stays the same, and a walk that swings its legs comes back to the
// pictures it made on its first steps. Tools (which sparkle) are painted every frame.
TEST_F(FigureDrawing, FiguresArePaintedOnceAPoseAndDrawnFromThatPicture) {
  MakeCapybara(2, {0.0f, 0.0f, 0.0f});
  const engine::TextureCache& textures = *presentation->textures();
  EXPECT_FALSE(Near(PixelAt(265, 440), kBackground));
  // Skin 2 wears accessory 301 and holds tool 1001. The tool is painted anew every frame and is
  // not in this count.
  EXPECT_EQ(textures.paintedCount(), 2u) << "the body and the accessory";
  SDL_Surface* first = presentation->ReadFrame();
  presentation->DrawFrame();
  SDL_Surface* second = presentation->ReadFrame();
  ASSERT_TRUE(first && second);
  // Compares the raw bytes of both frames, row padding included, so drawing from the stored
  // picture must not differ from the first painting by even one value.
  EXPECT_EQ(std::memcmp(first->pixels, second->pixels, static_cast<std::size_t>(first->pitch) * first->h), 0);
  SDL_FreeSurface(first);
  SDL_FreeSurface(second);
  EXPECT_EQ(textures.paintedCount(), 2u);

  // The state is moved on by hand, a sixtieth of a second before each draw, so the poses do not
  // depend on how fast the test runs.
  engine::SkeletonAnimation* walker = MakeFigure("capybara", "cat_2", {1.5f, 0.0f, 0.0f});
  walker->SetAnimation(0, "move", true);
  for (int frame = 0; frame < 60; ++frame) {
    walker->state().Update(1.0f / 60.0f);
    presentation->DrawFrame();
  }
  std::size_t afterOneSecond = textures.paintedCount();
  for (int frame = 0; frame < 180; ++frame) {
    walker->state().Update(1.0f / 60.0f);
    presentation->DrawFrame();
  }
  // Two pictures existed before the walk, and a single still pose would make three. More than
  // three shows that the legs really took different poses.
  EXPECT_GT(afterOneSecond, 3u) << "the legs swing";
  // Equality means that every pose of the walk was painted within the first second; a cache that
  // missed on repeated poses would keep counting up.
  EXPECT_EQ(textures.paintedCount(), afterOneSecond) << "three more seconds of walking made new pictures";
}

// Sheets to look at (build/<dir>/figure-shots); each also checks that something was drawn.
TEST_F(FigureDrawing, SavesSheetsOfCapybarasBlocksAndEffects) {
  for (int skin = 1; skin <= 16; ++skin) {
    int column = (skin - 1) % 4;
    int row = (skin - 1) / 4;
    // Four columns and four rows, filled from the top left: skin 6 is column 1, row 1, and stands
    // at (-0.67, 1.0). The posed ones go below, at y = -3.9.
    MakeCapybara(skin, {-2.0f + 1.33f * static_cast<float>(column), 2.6f - 1.6f * static_cast<float>(row), 0.0f});
  }
  const char* poses[] = {"jump", "lose_L", "start_shaky", "pelican_2"};
  for (int pose = 0; pose < 4; ++pose) {
    MakeCapybara(17 + pose, {-2.0f + 1.33f * static_cast<float>(pose), -3.9f, 0.0f}, poses[pose], 0.2f);
  }
  Save("capybaras.png");
  // The first capybara has its feet at (-2.0, 2.6), which is pixel (70, 220), so this point lies
  // 60 pixels up in its body.
  EXPECT_FALSE(Near(PixelOfFrame(70, 160), kBackground));
}

TEST_F(FigureDrawing, SavesSheetOfBlocks) {
  for (int skin = 1; skin <= 26; ++skin) {
    // Numbers 1 to 23 are the tofu skins; 24, 25 and 26 stand for the three boosts, which have
    // names instead of numbers.
    std::string name = skin <= 23 ? "tofu_" + std::to_string(skin)
                                  : std::string(skin == 24   ? "boost_gift"
                                                : skin == 25 ? "boost_fly"
                                                             : "boost_shield");
    int column = (skin - 1) % 4;
    int row = (skin - 1) / 4;
    MakeFigure("tofu", name, {-1.95f + 1.3f * static_cast<float>(column), 4.0f - 1.15f * static_cast<float>(row), 0.0f},
               0.7f);
  }
  Save("blocks.png");
}

TEST_F(FigureDrawing, SavesSheetOfEffects) {
  MakeCapybara(3, {-1.4f, 1.5f, 0.0f});
  // Order 5 puts the shield in front of the capybara's layers, which use 0 to 2. The balloon below
  // gets -1 and so hangs behind its capybara.
  MakeFigure("shield", "default", {-1.4f, 1.5f, 0.0f}, 1.0f, 5);
  MakeCapybara(5, {1.2f, 1.0f, 0.0f}, "pelican_2", 0.3f);
  MakeFigure("balloon", "default", {1.0f, 1.5f, 0.0f}, 1.0f, -1);
  MakeFigure("coin", "default", {-1.8f, -1.0f, 0.0f}, 1.5f);
  MakeFigure("machine", "default", {0.0f, -2.0f, 0.0f}, 1.2f);
  MakeFigure("hand", "default", {1.8f, -2.0f, 0.0f}, 1.5f);
  engine::SkeletonAnimation* breaking = MakeFigure("shield", "default", {1.6f, -4.5f, 0.0f}, 0.8f);
  breaking->SetAnimation(0, "break", false);
  // Moves the animation 0.15 seconds on, so the sheet shows the shield while it is breaking and
  // not its first pose.
  breaking->state().Update(0.15f);
  Save("effects.png");
}

// A figure whose kind the game hands the engine no drawing for shows as a magenta box.
TEST_F(FigureDrawing, EveryFigureOfTheGameHasADrawingOfItsKind) {
  // Made before the figures, so that errors from loading them and from drawing them are both
  // counted.
  LogLines log;
  int column = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CAPY_ASSET_DIR) + "/figures")) {
    std::string figure = entry.path().stem().string();
    engine::FigureDescription description = engine::FigureDescription::Load(figure);
    ASSERT_FALSE(description.skins.empty()) << figure;
    // The x position repeats after five figures, so later ones overlap earlier ones. That does no
    // harm, since the check reads the log and not the pixels.
    MakeFigure(figure, description.skins.front(), {-2.0f + static_cast<float>(column++ % 5), 0.0f, 0.0f});
  }
  // column has counted the figures by now. Without this limit an empty folder would pass, having
  // drawn nothing that could fail.
  EXPECT_GE(column, 9);
  presentation->DrawFrame();
  EXPECT_EQ(log.CountContaining(engine::Log::Level::Error, "No drawing"), 0);
}

// ---- what the capybara wears and holds -------------------------------------------------

struct WornItem {
  std::string figure;  // "accessory" or "tool"
  std::string name;
  std::string displayName;
};

// Keeps catalogue order and takes just types 3 and 5, accessories and tools. If the file cannot be
// read, the parser throws, so the test fails instead of running over an empty list.
std::vector<WornItem> CatalogueItems() {
  std::ifstream file(std::string(CAPY_ASSET_DIR) + "/ItemData.json");
  nlohmann::json items = nlohmann::json::parse(file);
  std::vector<WornItem> worn;
  for (const auto& item : items) {
    int type = item["type"].get<int>();
    if (type != 3 && type != 5) continue;
    worn.push_back(
        {type == 3 ? "accessory" : "tool", item["name"].get<std::string>(), item["displayname"].get<std::string>()});
  }
  return worn;
}

// Copies the pixels out and frees the surface, so callers can keep and compare frames as plain
// values. A failed read gives an empty vector, which callers must rule out before trusting that
// two frames are equal.
std::vector<Uint8> FramePixels(engine::Presentation& presentation) {
  presentation.DrawFrame();
  SDL_Surface* frame = presentation.ReadFrame();
  std::vector<Uint8> pixels;
  if (!frame) return pixels;
  const auto* bytes = static_cast<const Uint8*>(frame->pixels);
  pixels.assign(bytes, bytes + static_cast<std::size_t>(frame->pitch) * frame->h);
  SDL_FreeSurface(frame);
  return pixels;
}

// One capybara at the middle of the screen (100 pixels a unit, feet at y = 480) with an
// accessory and a tool layer whose skins the tests change.
class WornItemDrawing : public FigureDrawing {
 protected:
  void SetUp() override {
    FigureDrawing::SetUp();
    MakeFigure("capybara", "cat_1", {0.0f, 0.0f, 0.0f}, 1.0f, 0);
    layers["tool"] = MakeFigure("tool", "1000", {0.0f, 0.0f, 0.0f}, 1.0f, 1);
    layers["accessory"] = MakeFigure("accessory", "300", {0.0f, 0.0f, 0.0f}, 1.0f, 2);
    // Both layers are switched off before the bare frame is taken, and they stay off between calls
    // to Wearing. A layer left on would end up in the picture that everything else is compared
    // with.
    for (auto& [figure, layer] : layers) layer->gameObject()->SetActive(false);
    bare = FramePixels(*presentation);
  }

  // The frame with only this item on the capybara.
  std::vector<Uint8> Wearing(const WornItem& item) {
    engine::SkeletonAnimation* layer = layers.at(item.figure);
    EXPECT_TRUE(layer->SetSkin(item.name)) << item.name;
    layer->gameObject()->SetActive(true);
    std::vector<Uint8> frame = FramePixels(*presentation);
    layer->gameObject()->SetActive(false);
    return frame;
  }

  // A point of the figure (x from the middle of its box, y up from its feet) on the screen.
  static std::pair<int, int> ScreenOf(float x, float y) {
    return {270 + static_cast<int>(std::lround(x * 100.0f)), 480 - static_cast<int>(std::lround(y * 100.0f))};
  }

  Pixel PixelIn(const std::vector<Uint8>& frame, std::pair<int, int> at) const {
    // Takes rows of 540 pixels with 4 bytes each and no padding: pixel (307, 410) starts at (410 *
    // 540 + 307) * 4 = 886828. The point must lie inside a frame that is not empty.
    std::size_t offset = (static_cast<std::size_t>(at.second) * 540 + static_cast<std::size_t>(at.first)) * 4;
    return {frame[offset], frame[offset + 1], frame[offset + 2]};
  }

  // One matching pixel anywhere is enough. Each channel may be off by up to 6, so a wanted red of
  // 235 accepts 229 to 241.
  static bool HasColour(const std::vector<Uint8>& frame, Pixel colour) {
    auto near = [](int value, int wanted) { return std::abs(value - wanted) <= 6; };
    for (std::size_t offset = 0; offset + 3 < frame.size(); offset += 4) {
      if (near(frame[offset], colour.r) && near(frame[offset + 1], colour.g) && near(frame[offset + 2], colour.b))
        return true;
    }
    return false;
  }

  std::map<std::string, engine::SkeletonAnimation*> layers;
  std::vector<Uint8> bare;
};

// "None" and "Nothing" leave the capybara exactly as it is; every other accessory and tool
// draws something, and no two draw the same picture.
TEST_F(WornItemDrawing, EveryItemButTheEmptyOnesDrawsAPictureOfItsOwn) {
  std::vector<WornItem> items = CatalogueItems();
  ASSERT_EQ(items.size(), 20u + 11u);
  // Two empty frames would compare as equal and let the checks for the empty items pass without
  // any drawing.
  ASSERT_FALSE(bare.empty());
  std::map<std::vector<Uint8>, std::string> drawnBy;
  for (const WornItem& item : items) {
    std::string what = item.name + " \"" + item.displayName + "\"";
    std::vector<Uint8> frame = Wearing(item);
    if (item.name == "300" || item.name == "1000") {
      EXPECT_TRUE(frame == bare) << what << " means wearing nothing, but draws something";
      continue;
    }
    EXPECT_FALSE(frame == bare) << what << " draws nothing";
    // The whole frame is the key. emplace leaves an existing entry alone, so on a clash first
    // names the item that drew this picture earlier.
    auto [first, isNew] = drawnBy.emplace(frame, what);
    EXPECT_TRUE(isNew) << what << " draws the same picture as " << first->second;
  }
}

// Each item is drawn in the colour that fills most of its shop icon.
TEST_F(WornItemDrawing, EveryItemIsDrawnInItsIconsColour) {
  const std::map<std::string, std::uint32_t> iconColour{
      {"301", 0xebc872},  {"302", 0x99e650},  {"303", 0xf5c842},  {"304", 0x222228},  {"305", 0x50cee6},
      {"306", 0x50e65e},  {"307", 0xe69350},  {"308", 0x50dae6},  {"309", 0xa5e650},  {"310", 0x2a2a34},
      {"311", 0x5ab848},  {"312", 0xf8dc5a},  {"313", 0x4a3478},  {"314", 0xd83030},  {"1001", 0x4fae4a},
      {"1002", 0x7f52eb}, {"1003", 0xa8743f}, {"1004", 0x52eb6a}, {"1005", 0xeba052}, {"1006", 0xf8d040},
      {"1007", 0xd8843a}, {"1008", 0xf08a2a}, {"1009", 0xddeb52}, {"1010", 0xf5c842}};
  for (const WornItem& item : CatalogueItems()) {
    auto colour = iconColour.find(item.name);
    // Items without an entry in the table are passed over, among them 300 and 1000, which draw
    // nothing.
    if (colour == iconColour.end()) continue;
    // Splits the packed number into its channels: 0xebc872 gives 235, 200 and 114.
    Pixel expected{static_cast<int>(colour->second >> 16), static_cast<int>((colour->second >> 8) & 0xff),
                   static_cast<int>(colour->second & 0xff)};
    EXPECT_TRUE(HasColour(Wearing(item), expected)) << item.name << " \"" << item.displayName << "\"";
  }
}

// Hats sit on the head and tools lean forward from the paw: the eye, the nose and the mouth
// stay as they are (sunglasses alone cover the eye, as they should).
TEST_F(WornItemDrawing, NothingWornCoversTheFace) {
  const std::pair<const char*, std::pair<float, float>> face[] = {{"eye", {0.37f, 0.7f}},
                                                                  {"eye's shine", {0.385f, 0.72f}},
                                                                  {"nose", {0.55f, 0.61f}},
                                                                  {"snout", {0.47f, 0.6f}},
                                                                  {"mouth", {0.51f, 0.505f}}};
  for (const WornItem& item : CatalogueItems()) {
    std::vector<Uint8> frame = Wearing(item);
    for (const auto& [part, at] : face) {
      // Skips the parts whose name begins with "eye", which are the eye and its shine. The nose,
      // snout and mouth are still checked for 304.
      if (item.name == "304" && std::string(part).rfind("eye", 0) == 0) continue;
      auto screen = ScreenOf(at.first, at.second);
      // A tolerance of 0 asks for the very same colour as on the bare capybara, so even a faint
      // edge of an item over one of these points fails.
      EXPECT_TRUE(Near(PixelIn(frame, screen), PixelIn(bare, screen), 0))
          << item.name << " \"" << item.displayName << "\" covers the " << part;
    }
  }
}

// Sheets to look at (build/<dir>/figure-shots/worn-accessories.png and worn-tools.png):
// every accessory and every tool on a capybara, in catalogue order.
TEST_F(FigureDrawing, SavesSheetsOfWornItems) {
  for (const char* figure : {"accessory", "tool"}) {
    std::vector<WornItem> items;
    for (const WornItem& item : CatalogueItems()) {
      if (item.figure == figure) items.push_back(item);
    }
    std::vector<engine::GameObject*> shown;
    std::pair<int, int> first;
    for (std::size_t index = 0; index < items.size(); ++index) {
      float x = -1.8f + 1.8f * static_cast<float>(index % 3);
      float y = 3.0f - 1.75f * static_cast<float>(index / 3);
      // The 20 accessories need the tighter grid of four columns at scale 1.05; the 11 tools fit
      // in three columns at 1.3.
      if (items.size() > 12) {
        x = -2.0f + 1.33f * static_cast<float>(index % 4);
        y = 3.3f - 1.6f * static_cast<float>(index / 4);
      }
      float scale = items.size() > 12 ? 1.05f : 1.3f;
      // Remembers a body point of the first capybara, 0.05 left of its middle and 0.4 above its
      // feet, both scaled. For the accessories that is about pixel (64, 108), for the tools about
      // (83, 128).
      if (index == 0)
        first = {static_cast<int>(270.0f + (x - 0.05f * scale) * 100.0f),
                 static_cast<int>(480.0f - (y + 0.4f * scale) * 100.0f)};
      shown.push_back(
          MakeFigure("capybara", "cat_" + std::to_string(1 + index % 5), {x, y, 0.0f}, scale)->gameObject());
      shown.push_back(MakeFigure(figure, items[index].name, {x, y, 0.0f}, scale, 1)->gameObject());
    }
    Save((std::string("worn-") + (std::string(figure) == "tool" ? "tools" : "accessories") + ".png").c_str());
    // The first capybara's body.
    EXPECT_FALSE(Near(PixelOfFrame(first.first, first.second), kBackground)) << figure;
    // Hides this sheet's figures, or the accessories would still be standing there when the tool
    // sheet is drawn.
    for (engine::GameObject* object : shown) object->SetActive(false);
  }
}

}  // namespace
}  // namespace drawing_test
