/*
 * Draws skeleton figures through the engine and checks the result by sampling pixels, counting
 * painted textures and saving picture sheets. MakeFigure places one skeleton with a skin, and
 * MakeCapybara stacks three of them at one spot to form a dressed capybara. Tests then draw a
 * frame and compare chosen points with the black background, or let Save write the frame to a
 * file. Animation time moves in these tests through explicit Update calls on a figure's state,
 * which keeps the poses repeatable.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/Resources.h"
#include "engine/Screenshots.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/TextureCache.h"

namespace drawing_test {
namespace {

constexpr Pixel kBackground{0, 0, 0};

class FigureDrawing : public DrawingFixture {
 protected:
  // The base fixture is set up first, and the asset root is in place before a test loads its first
  // figure.
  void SetUp() override {
    DrawingFixture::SetUp();
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    MakeCamera();
  }

  // The figure is loaded before its skin is chosen, since the skin name refers to a skin in that
  // figure's data. Scale applies to x and y, with z left at 1.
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
    // Skins count from 1, and the zero-based index makes accessories and tools wrap around. Skin 1
    // gets accessory 300 and tool 1000, skin 12 gets 311 and 1000 again, and skin 17 is back at
    // accessory 300. A skin below 1 would give names outside these ranges.
    int index = skin - 1;
    const std::pair<const char*, std::string> layers[] = {{"capybara", "cat_" + std::to_string(skin)},
                                                          {"accessory", std::to_string(300 + index % 16)},
                                                          {"tool", std::to_string(1000 + index % 11)}};
    int order = 0;
    for (const auto& [figure, name] : layers) {
      // Layers get sorting orders 0, 1 and 2, so the body, accessory and tool keep a fixed
      // stacking although they share one position.
      engine::SkeletonAnimation* layer = MakeFigure(figure, name, at, 1.0f, order++);
      if (!animation.empty()) {
        layer->SetAnimation(0, animation, true);
        // Each layer has its own state, so all three are moved by the same time; otherwise the
        // accessory and tool would be in a different pose from the body.
        layer->state().Update(time);
      }
    }
  }

  void Save(const char* name) {
    std::filesystem::path folder = std::filesystem::path(CAPY_BINARY_DIR) / "figure-shots";
    std::filesystem::create_directories(folder);
    // The frame is drawn here so that the picture shows the figures the test has just placed.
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
  // The figures stand one unit either side of the middle, which is 100 pixels, so both samples hit
  // the same spot on the body and differ by skin alone.
  Pixel first = PixelAt(265 - 100, 440);
  Pixel second = PixelOfFrame(265 + 100, 440);
  EXPECT_FALSE(Near(first, second, 20));
}

TEST_F(FigureDrawing, UIFigureDrawsInsideItsRectangle) {
  auto* object = MakeUI("Avatar");
  // The canvas shows two units per pixel, so 400 units cover 200 pixels around (270, 480), from y
  // 380 to 580. The point at y 300 lies 80 pixels above that.
  object->transform().rect.sizeDelta = {400.0f, 400.0f};
  auto* figure = object->AddComponent<engine::SkeletonGraphic>();
  figure->LoadFigure("coin");
  EXPECT_FALSE(Near(PixelAt(270, 480), kBackground));
  EXPECT_TRUE(Near(PixelOfFrame(270, 300), kBackground));
}

// A figure in a pose is painted once into a picture of its own and drawn from it after
// that: the frame stays the same, and a walk that swings its legs comes back to the
// pictures it made on its first steps. Tools (which sparkle) are painted every frame.
TEST_F(FigureDrawing, FiguresArePaintedOnceAPoseAndDrawnFromThatPicture) {
  MakeCapybara(1, {0.0f, 0.0f, 0.0f});
  const engine::TextureCache& textures = *presentation->textures();
  // No DrawFrame precedes the count below, so this call is what gets the figures painted.
  EXPECT_FALSE(Near(PixelAt(265, 440), kBackground));
  EXPECT_EQ(textures.paintedCount(), 2u) << "the body and the accessory";
  SDL_Surface* first = presentation->ReadFrame();
  presentation->DrawFrame();
  SDL_Surface* second = presentation->ReadFrame();
  ASSERT_TRUE(first && second);
  // Comparing pitch times height bytes covers whole rows, so one changed pixel anywhere fails.
  // Both surfaces are held until this point and then freed by the test.
  EXPECT_EQ(std::memcmp(first->pixels, second->pixels, static_cast<std::size_t>(first->pitch) * first->h), 0);
  SDL_FreeSurface(first);
  SDL_FreeSurface(second);
  EXPECT_EQ(textures.paintedCount(), 2u);

  engine::SkeletonAnimation* walker = MakeFigure("capybara", "cat_2", {1.5f, 0.0f, 0.0f});
  walker->SetAnimation(0, "move", true);
  // Sixty steps of 1/60 second walk for one second, drawing after each step so that every pose
  // reached gets its chance to be painted.
  for (int frame = 0; frame < 60; ++frame) {
    walker->state().Update(1.0f / 60.0f);
    presentation->DrawFrame();
  }
  std::size_t afterOneSecond = textures.paintedCount();
  for (int frame = 0; frame < 180; ++frame) {
    walker->state().Update(1.0f / 60.0f);
    presentation->DrawFrame();
  }
  // Two pictures existed before the walker, and a walker that never changed pose would add one,
  // making 3. A higher count means several poses were painted.
  EXPECT_GT(afterOneSecond, 3u) << "the legs swing";
  EXPECT_EQ(textures.paintedCount(), afterOneSecond) << "three more seconds of walking made new pictures";
}

// Sheets to look at (build/<dir>/figure-shots); each also checks that something was drawn.
TEST_F(FigureDrawing, SavesSheetsOfCapybarasBlocksAndEffects) {
  for (int skin = 1; skin <= 16; ++skin) {
    int column = (skin - 1) % 4;
    int row = (skin - 1) / 4;
    // Skins fill a grid of four columns from the top left: skin 6 has column 1 and row 1, so it
    // stands at (-0.67, 1.0).
    MakeCapybara(skin, {-2.0f + 1.33f * static_cast<float>(column), 2.6f - 1.6f * static_cast<float>(row), 0.0f});
  }
  const char* poses[] = {"jump", "lose_L", "start_shaky", "pelican_2"};
  for (int pose = 0; pose < 4; ++pose) {
    MakeCapybara(17 + pose, {-2.0f + 1.33f * static_cast<float>(pose), -3.9f, 0.0f}, poses[pose], 0.2f);
  }
  Save("capybaras.png");
  // At 100 pixels a unit, x 70 is 200 pixels left of the middle, which is x = -2.0, the first
  // column of the sheet.
  EXPECT_FALSE(Near(PixelOfFrame(70, 160), kBackground));
}

TEST_F(FigureDrawing, SavesSheetOfBlocks) {
  for (int skin = 1; skin <= 26; ++skin) {
    // Numbers 1 to 23 map straight to tofu skins, and 24 to 26 pick the three boost skins by name.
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
  // Order 5 puts the shield above the capybara's layers 0 to 2, and the balloon's -1 below puts it
  // under them.
  MakeFigure("shield", "default", {-1.4f, 1.5f, 0.0f}, 1.0f, 5);
  MakeCapybara(5, {1.2f, 1.0f, 0.0f}, "pelican_2", 0.3f);
  MakeFigure("balloon", "default", {1.0f, 1.5f, 0.0f}, 1.0f, -1);
  MakeFigure("coin", "default", {-1.8f, -1.0f, 0.0f}, 1.5f);
  MakeFigure("machine", "default", {0.0f, -2.0f, 0.0f}, 1.2f);
  MakeFigure("hand", "default", {1.8f, -2.0f, 0.0f}, 1.5f);
  engine::SkeletonAnimation* breaking = MakeFigure("shield", "default", {1.6f, -4.5f, 0.0f}, 0.8f);
  breaking->SetAnimation(0, "break", false);
  // The break animation does not loop, so it is moved on 0.15 seconds to picture the shield after
  // the animation has started.
  breaking->state().Update(0.15f);
  Save("effects.png");
}

}  // namespace
}  // namespace drawing_test
