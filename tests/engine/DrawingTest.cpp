/*
 * Draws small scenes and checks the resulting pixels, along with how pictures are loaded, decoded
 * and kept as prepared copies. Most tests change a scene, draw with PixelAt and compare points of
 * that frame; those on copies also draw repeated frames and watch the texture cache's count of
 * them. The picture library is shared state: tests that point it at a folder of their own clear it
 * at the end. Camera scenes use 100 pixels a unit, while UI sizes are canvas units, two to a
 * pixel.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/Renderer.h"
#include "engine/Screenshots.h"
#include "engine/Sprite.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureCache.h"

namespace drawing_test {
namespace {

using engine::Color;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class Drawing : public DrawingFixture {
 protected:
  engine::SpriteRenderer* MakeSprite(const char* name, Color color, engine::Vec3 position, int layer, int order) {
    auto* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    // The picture is plain white, so the colour seen is the tint alone; 100 pixels make one unit,
    // a square of 100 pixels on screen.
    sprite->sprite = engine::Sprite::SolidColor(kWhite, 100, 100);
    sprite->color = color;
    sprite->sortingLayer = layer;
    sprite->sortingOrder = order;
    return sprite;
  }

  // Covers the whole canvas, so a test can look at any point of the view without working out a
  // rect.
  engine::Image* MakeFullImage(const char* name, Color color, engine::GameObject* parent = nullptr) {
    auto* object = MakeUI(name, parent);
    Stretch(object);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
  }
};

TEST_F(Drawing, SpritesDrawBySortingLayerThenOrderThenHierarchy) {
  struct OrderCase {
    int firstLayer, firstOrder, secondLayer, secondOrder;
    bool firstOnTop;
  };
  // A full tie goes to the object made later. The last case shows that the layer outranks the
  // order: order 5 in layer 0 still lies under order -5 in layer 1.
  const OrderCase cases[] = {
      {0, 0, 0, 0, false}, {1, 0, 0, 0, true}, {0, 2, 0, 1, true}, {0, 0, 0, 1, false}, {0, 5, 1, -5, false},
  };
  MakeCamera();
  for (const OrderCase& order : cases) {
    auto* first = MakeSprite("First", kRed, {0.0f, 0.0f, 0.0f}, order.firstLayer, order.firstOrder);
    auto* second = MakeSprite("Second", kBlue, {0.2f, 0.0f, 0.0f}, order.secondLayer, order.secondOrder);
    // The first square covers x 220 to 320 and the second 240 to 340, so 280 is on both and shows
    // whichever is on top.
    Pixel overlap = PixelAt(280, 480);
    EXPECT_TRUE(Near(overlap, order.firstOnTop ? Pixel{255, 0, 0} : Pixel{0, 0, 255}))
        << "layers " << order.firstLayer << "/" << order.secondLayer << " orders " << order.firstOrder << "/"
        << order.secondOrder;
    // Switched off, or the squares of this case would cover those of the next.
    first->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
  }
}

TEST_F(Drawing, SpritesFollowTheCameraAndTheirTransform) {
  engine::Camera* camera = MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
  auto* sprite = MakeSprite("Sprite", kRed, {1.0f, 2.0f, 0.0f}, 0, 0);
  // One world unit is 100 pixels; the sprite covers x 320..420, y 230..330 (top-left origin).
  EXPECT_TRUE(Near(PixelAt(370, 280), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(310, 280), {0, 255, 0}));

  // With the camera moved onto the sprite, the sprite sits in the middle of the view, around (270,
  // 480).
  camera->transform().SetPosition({1.0f, 2.0f, -10.0f});
  EXPECT_TRUE(Near(PixelAt(270, 480), {255, 0, 0}));

  sprite->transform().SetLocalScale({2.0f, 0.5f, 1.0f});
  // Now 200 × 50 pixels: x 170 to 370 and y 455 to 505, so 365 is just inside and y 520 just
  // outside.
  EXPECT_TRUE(Near(PixelAt(365, 480), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(270, 520), {0, 255, 0}));

  sprite->transform().SetLocalRotation(90.0f);
  // A quarter turn swaps the sides, giving x 245 to 295 and y 380 to 580.
  EXPECT_TRUE(Near(PixelAt(270, 570), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(365, 480), {0, 255, 0}));
}

TEST_F(Drawing, FlipMirrorsThePicture) {
  MakeCamera();
  auto* sprite = MakeSprite("Half", kWhite, {0.0f, 0.0f, 0.0f}, 0, 0);
  sprite->sprite = engine::Sprite::Paint("half", 100, 100, [](int x, int) { return x < 50 ? kRed : kBlue; });
  // The sprite starts at x 220, so 230 is in its left half: red as painted, blue once mirrored.
  EXPECT_TRUE(Near(PixelAt(230, 480), {255, 0, 0}));
  sprite->flipX = true;
  EXPECT_TRUE(Near(PixelAt(230, 480), {0, 0, 255}));
}

// A mirrored picture stretched the same way frame after frame is drawn from a copy kept
// mirrored: the same pixels as mirroring while drawing, either way round.
TEST_F(Drawing, AMirroredPictureLooksTheSameFromItsKeptMirroredCopy) {
  struct Case {
    bool flipX;
    bool flipY;
  };
  const Case cases[] = {{true, false}, {false, true}, {true, true}};
  MakeCamera();
  auto* sprite = MakeSprite("Gradient", kWhite, {0.0f, 0.0f, 0.0f}, 0, 0);
  sprite->sprite = engine::Sprite::Paint(
      "corners", 64, 64,
      [](int x, int y) {
        // Red grows with x, green with y, and blue marks the left half, so a flip along the wrong
        // axis changes the sampled colours.
        return Color{static_cast<float>(x) / 63.0f, static_cast<float>(y) / 63.0f, x < 32 ? 1.0f : 0.0f, 1.0f};
      },
      64.0f);
  sprite->transform().SetLocalScale({3.0f, 3.0f, 1.0f});  // 300 pixels square: 64 pixels at 64 a unit
  const engine::TextureCache& textures = *presentation->textures();
  // All lie inside the square, which covers x 120 to 420 and y 330 to 630.
  const std::pair<int, int> points[] = {{125, 335}, {140, 600}, {400, 340}, {410, 620}, {270, 480}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.flipX) + std::to_string(test.flipY));
    sprite->flipX = test.flipX;
    sprite->flipY = test.flipY;
    std::vector<Pixel> mirroredWhileDrawn;
    // Only the first point, at x 125, draws; the others read that same frame. Drawing for each
    // point would let the kept copy take over before the reference pixels are complete.
    for (auto [x, y] : points) mirroredWhileDrawn.push_back(x == 125 ? PixelAt(x, y) : PixelOfFrame(x, y));
    for (int frame = 0; frame < 3; ++frame) presentation->DrawFrame();
    // One copy, not one per case: the copy for the previous flip must be gone by now.
    EXPECT_EQ(textures.preparedCount(), 1u);
    for (std::size_t index = 0; index < std::size(points); ++index) {
      // Tolerance 0, as the change to the copy must not alter a single value.
      EXPECT_TRUE(Near(PixelOfFrame(points[index].first, points[index].second), mirroredWhileDrawn[index], 0)) << index;
    }
  }
  // The left half of the picture is blue; mirrored left to right it is on the right.
  sprite->flipY = false;
  // flipX is still set from the last case, so only the vertical flip has been undone.
  EXPECT_GT(PixelAt(400, 480).b, 200);
  EXPECT_EQ(PixelOfFrame(140, 480).b, 0);
}

// What an opaque backdrop covering the whole view hides is not drawn, and the frame is not
// cleared under it; a see-through backdrop, or one a pixel short of the view, hides nothing.
class CountedDraws : public engine::Renderer {
  ENGINE_COMPONENT(CountedDraws, engine::Renderer)

 public:
  int draws = 0;
  // Only counts and puts nothing on the screen, so the pixels checked come from the backdrop and
  // the camera's background.
  void Draw(engine::DrawContext&) override { ++draws; }
};

TEST_F(Drawing, NothingBehindAnOpaqueBackdropIsDrawn) {
  struct Case {
    const char* name;
    float alpha;
    float widthPixels;
    bool hides;
  };
  // Widths in pixels of the 960 pixels high backdrop, centred on the 540 pixels wide view.
  const Case cases[] = {
      {"opaque, a pixel over each side", 1.0f, 542.0f, true},
      {"opaque, overhanging", 1.0f, 700.0f, true},
      {"see-through", 0.5f, 542.0f, false},
      {"opaque, a pixel short of each side", 1.0f, 538.0f, false},
  };
  MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
  auto* behind = engine::GameObject::Create("Behind")->AddComponent<CountedDraws>();
  // Sorted below the backdrop, which has order 0; otherwise there would be nothing to hide.
  behind->sortingOrder = -1;
  auto* backdrop = MakeSprite("Backdrop", kBlue, {0.0f, 0.0f, 0.0f}, 0, 0);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    backdrop->color = {0.0f, 0.0f, 1.0f, test.alpha};
    // The unscaled sprite is 100 pixels, so 542 needs a scale of 5.42. The height of 962 overhangs
    // by a pixel at top and bottom, which leaves the width to decide.
    backdrop->transform().SetLocalScale({test.widthPixels / 100.0f, 9.62f, 1.0f});
    // The count is per case, and the single frame drawn below may add at most one.
    behind->draws = 0;
    const Pixel middle = PixelAt(270, 480);
    EXPECT_EQ(behind->draws, test.hides ? 0 : 1);
    // Half-transparent blue over the green background gives 128 in both channels.
    EXPECT_TRUE(Near(middle, test.alpha < 1.0f ? Pixel{0, 128, 128} : Pixel{0, 0, 255}, 2));
    // Where the backdrop falls short, the camera's green background shows.
    const bool short_ = test.widthPixels < 540.0f;
    // Column 539 is the last of the view. A backdrop of 538 covers columns 1 to 538 and leaves it
    // green; in the other cases it must match the middle.
    EXPECT_TRUE(Near(PixelOfFrame(539, 480), short_ ? Pixel{0, 255, 0} : PixelOfFrame(270, 480), 2));
  }
}

TEST_F(Drawing, HorizontalFillCoversThatShareOfTheRect) {
  engine::Image* image = MakeFullImage("Bar", kWhite);
  image->fillMethod = engine::FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  EXPECT_TRUE(Near(PixelAt(100, 480), {255, 255, 255}));
  // Half of 540 puts the edge at 270, so 268 and 272 pin it down to two pixels either way. There
  // is no camera in this scene, and the unfilled part reads black.
  EXPECT_TRUE(Near(PixelOfFrame(268, 480), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelOfFrame(272, 480), {0, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(500, 480), {0, 0, 0}));

  // Origin 1 fills from the right, so the same share now covers the other half.
  image->fillOrigin = 1;
  EXPECT_TRUE(Near(PixelAt(100, 480), {0, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(500, 480), {255, 255, 255}));

  // An amount of zero must draw nothing at all, not even a thin strip at the right edge.
  image->fillAmount = 0.0f;
  EXPECT_TRUE(Near(PixelAt(500, 480), {0, 0, 0}));
}

TEST_F(Drawing, RadialFillSweepsClockwiseFromItsOrigin) {
  engine::Image* image = MakeFullImage("Clock", kWhite);
  image->fillMethod = engine::FillMethod::Radial360;
  // Origin 2 is the top. A quarter turn clockwise from there fills the top right quarter and
  // leaves the top left and bottom right empty.
  image->fillOrigin = 2;
  image->fillAmount = 0.25f;
  EXPECT_TRUE(Near(PixelAt(400, 200), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelOfFrame(140, 200), {0, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(400, 760), {0, 0, 0}));

  // Three quarters reach round to the bottom left, and only the top left stays empty.
  image->fillAmount = 0.75f;
  EXPECT_TRUE(Near(PixelAt(140, 760), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelOfFrame(140, 200), {0, 0, 0}));
}

// A big picture stretched and tinted the same way frame after frame is drawn from a copy
// made at that size and tint: the pixels must not change when the copy takes over, and the
// copy goes once the picture is no longer drawn that way.
TEST_F(Drawing, AStretchedTintedPictureLooksTheSameFromItsKeptCopy) {
  engine::Image* sky = MakeFullImage("Sky", {1.0f, 0.6f, 0.3f, 1.0f});
  sky->sprite = engine::Sprite::Paint("gradient", 8, 64, [](int x, int y) {
    // The colour changes along both axes, so a copy stretched or shifted differently would show at
    // the sampled points.
    return Color{static_cast<float>(y) / 63.0f, static_cast<float>(x) / 7.0f, 0.5f, 1.0f};
  });
  const engine::TextureCache& textures = *presentation->textures();
  const std::pair<int, int> points[] = {{10, 10}, {270, 480}, {530, 950}, {100, 700}};
  std::vector<Pixel> slow;
  // Only the point at x 10 draws a frame, so all reference pixels come from the first one, before
  // a copy exists.
  for (auto [x, y] : points) slow.push_back(x == 10 ? PixelAt(x, y) : PixelOfFrame(x, y));
  EXPECT_EQ(textures.preparedCount(), 0u);
  constexpr int kSteady = static_cast<int>(engine::TextureCache::kSteadyTintFrames);
  // Two frames the same are no steady tint yet.
  presentation->DrawFrame();
  EXPECT_EQ(textures.preparedCount(), 0u);
  // Together with the two frames already drawn this is more than the cache asks for, so the copy
  // must be in use below.
  for (int frame = 0; frame < kSteady; ++frame) presentation->DrawFrame();
  for (int frame = 0; frame < 2; ++frame) {
    presentation->DrawFrame();
    EXPECT_EQ(textures.preparedCount(), 1u);
    for (std::size_t index = 0; index < std::size(points); ++index) {
      // One step of difference is allowed here, as stretching and tinting in two stages may round
      // differently from doing both at once.
      EXPECT_TRUE(Near(PixelOfFrame(points[index].first, points[index].second), slow[index], 1)) << index;
    }
  }

  // A tint that changes every frame, as in a colour tween, keeps no copy.
  for (int frame = 0; frame < 3; ++frame) {
    // The first new tint already makes the old copy useless, so the count must fall to zero at
    // once.
    sky->color = {1.0f, 0.5f + 0.1f * static_cast<float>(frame), 0.3f, 1.0f};
    presentation->DrawFrame();
    EXPECT_EQ(textures.preparedCount(), 0u) << frame;
  }
  sky->color = {0.2f, 0.6f, 0.9f, 1.0f};
  for (int frame = 0; frame < kSteady; ++frame) presentation->DrawFrame();
  EXPECT_EQ(textures.preparedCount(), 1u);
  // A picture that is no longer drawn must not hold on to its copy; the next frame lets it go.
  sky->gameObject()->SetActive(false);
  presentation->DrawFrame();
  EXPECT_EQ(textures.preparedCount(), 0u);
}

// While a stretched picture's tint moves (the backgrounds' colour tweens), its untinted copy
// at that size is drawn with the tint put on: the same pixels as stretching and tinting, and
// no copy per tint step.
TEST_F(Drawing, AMovingTintIsPutOnTheUntintedCopyAtThatSize) {
  engine::Image* sky = MakeFullImage("Sky", kWhite);
  sky->sprite = engine::Sprite::Paint("gradient", 8, 64, [](int x, int y) {
    return Color{static_cast<float>(y) / 63.0f, static_cast<float>(x) / 7.0f, 0.5f, 1.0f};
  });
  const engine::TextureCache& textures = *presentation->textures();
  presentation->DrawFrame();
  // The second frame in a row with a white tint. That is enough for an untinted copy, while the
  // tinted one in the previous test needs a longer steady run.
  Pixel white = PixelAt(100, 700);
  ASSERT_EQ(textures.preparedCount(), 1u);
  for (int step = 0; step < 5; ++step) {
    // Green goes 250, 230, 210, 190, 170, a new tint in every frame, while the count of copies has
    // to stay at one.
    const int green = 250 - 20 * step;
    sky->color = {1.0f, static_cast<float>(green) / 255.0f, 0.2f, 1.0f};
    presentation->DrawFrame();
    EXPECT_EQ(textures.preparedCount(), 1u) << step;
    // Each channel is multiplied and then cut down to a whole number: 128 under green 230 must
    // read 115, from 115.45. The 51 is the blue tint of 0.2 in steps of 255.
    Pixel expected{white.r, white.g * green / 255, white.b * 51 / 255};
    EXPECT_TRUE(Near(PixelOfFrame(100, 700), expected, 0)) << step;
  }
}

// A picture from a file is freed once it is a texture; its tinted copy (a score tier's
// colour on the tower theme) comes from that texture, with the renderer's own rounding,
// instead of decoding the file again in the middle of a frame.
TEST_F(Drawing, ATintedCopyOfAPictureFromAFileIsMadeWithoutDecodingItAgain) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "capy-drawing-tinted";
  std::filesystem::create_directories(folder);
  constexpr Color kBrown{200.0f / 255.0f, 100.0f / 255.0f, 50.0f / 255.0f, 1.0f};
  // As large as the view, so no scaling blurs the two halves and the expected values can be exact.
  engine::Sprite painted =
      engine::Sprite::Paint("theme", 540, 960, [](int x, int) { return x < 270 ? kBrown : kWhite; });
  ASSERT_EQ(IMG_SavePNG(painted.asset()->Pixels(), (folder / "theme.png").string().c_str()), 0);
  engine::SpriteLibrary::SetRoot(folder);
  MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
  engine::Image* theme = MakeFullImage("Theme", {204.0f / 255.0f, 102.0f / 255.0f, 51.0f / 255.0f, 1.0f});
  theme->sprite = engine::Sprite::Load("theme");
  const engine::TextureCache& textures = *presentation->textures();

  // Exactly as many frames as a steady tint needs, so the last of them is the first that may use
  // the copy.
  for (int frame = 0; frame < static_cast<int>(engine::TextureCache::kSteadyTintFrames); ++frame) {
    presentation->DrawFrame();
  }
  EXPECT_EQ(textures.preparedCount(), 1u);
  // The pixels were dropped once the texture was made, and making the tinted copy has not brought
  // them back.
  EXPECT_FALSE(theme->sprite.asset()->decoded());
  // 200 × 204 / 255 = 160, 100 × 102 / 255 = 40 and 50 × 51 / 255 = 10. The white half reads the
  // tint itself.
  EXPECT_TRUE(Near(PixelOfFrame(100, 480), {160, 40, 10}, 0));
  EXPECT_TRUE(Near(PixelOfFrame(400, 480), {204, 102, 51}, 0));
  // The library is cleared while its folder still exists, and later tests do not inherit this
  // root.
  engine::SpriteLibrary::Clear();
  std::filesystem::remove_all(folder);
}

TEST_F(Drawing, CanvasGroupsMultiplyTheAlphaOfEverythingBelow) {
  struct GroupCase {
    float outer;
    float inner;
    int expectedRed;
  };
  // The alphas multiply: 0.5 × 0.5 × 255 is 63.75, so about 64 over black. A zero in either group
  // hides the image whatever the other one says.
  const GroupCase cases[] = {{1.0f, 1.0f, 255}, {0.5f, 1.0f, 128}, {0.5f, 0.5f, 64}, {0.0f, 1.0f, 0}, {1.0f, 0.0f, 0}};
  auto* outer = MakeUI("Outer");
  Stretch(outer);
  auto* outerGroup = outer->AddComponent<engine::CanvasGroup>();
  auto* inner = MakeUI("Inner", outer);
  Stretch(inner);
  auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
  // The groups sit on its ancestors, not on the image itself, so it can fade only through what it
  // inherits.
  MakeFullImage("Red", kRed, inner);
  for (const GroupCase& group : cases) {
    outerGroup->alpha = group.outer;
    innerGroup->alpha = group.inner;
    EXPECT_TRUE(Near(PixelAt(270, 480), {group.expectedRed, 0, 0}, 2)) << group.outer << " × " << group.inner;
  }
}

TEST_F(Drawing, LaterSiblingsDrawOnTopAndMasksClipTheirChildren) {
  auto* back = MakeFullImage("Back", kRed);
  MakeFullImage("Front", kBlue);
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 0, 255}));
  // Order among siblings decides, not the time of creation: the older image moves to the top.
  back->gameObject()->SetAsLastSibling();
  EXPECT_TRUE(Near(PixelAt(270, 480), {255, 0, 0}));

  auto* viewport = MakeUI("Viewport");
  // These units are half pixels on screen: the mask covers x 220 to 320 and y 430 to 530.
  viewport->transform().rect.sizeDelta = {200.0f, 200.0f};
  viewport->AddComponent<engine::RectMask2D>();
  auto* content = MakeUI("Content", viewport);
  content->transform().rect.sizeDelta = {1000.0f, 1000.0f};
  content->AddComponent<engine::Image>()->color = {0.0f, 1.0f, 0.0f, 1.0f};
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 255, 0}));
  // The content reaches up to y 230, so without the mask this point would be green; clipped, it
  // shows the red image beneath.
  EXPECT_TRUE(Near(PixelOfFrame(270, 300), {255, 0, 0}));
}

TEST_F(Drawing, AMissingPictureLogsOneLineAndDrawsNothing) {
  // The folder is not created, so loading the picture has to fail.
  engine::SpriteLibrary::SetRoot(std::filesystem::temp_directory_path() / "capy-no-pictures-here");
  LogLines logged;
  MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
  for (const char* name : {"First", "Second"}) {
    auto* object = engine::GameObject::Create(name);
    object->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Load("no_such_picture");
  }
  auto* icon = MakeUI("Icon");
  icon->AddComponent<engine::Image>()->sprite = engine::Sprite::Load("no_such_picture");
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 255, 0}));
  // A second frame is drawn to show that the failure is not logged again each time. Three objects
  // over two frames still leave one line.
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 255, 0}));
  ASSERT_EQ(logged.errors().size(), 1u);
  EXPECT_NE(logged.errors()[0].find("no_such_picture"), std::string::npos);
  engine::SpriteLibrary::Clear();
}

TEST_F(Drawing, PictureNamesCannotLeaveThePictureFolder) {
  LogLines logged;
  for (const char* name : {"../secret", "/etc/passwd", "a/../../b", ""}) {
    // Names that climb out, start at the root or go up through a subfolder get no path, and
    // loading them gives a sprite that is not loaded.
    EXPECT_FALSE(engine::SpriteLibrary::PathOf(name).has_value()) << name;
    EXPECT_FALSE(engine::Sprite::Load(name).loaded()) << name;
  }
  engine::SpriteLibrary::Clear();
}

TEST_F(Drawing, PicturesLoadByNameFromTheLibraryRoot) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "capy-drawing-pictures";
  std::filesystem::create_directories(folder / "icons");
  engine::Sprite painted = engine::Sprite::Paint("coin", 8, 4, [](int, int) { return kRed; });
  ASSERT_EQ(IMG_SavePNG(painted.asset()->Pixels(), (folder / "icons" / "coin.png").string().c_str()), 0);
  engine::SpriteLibrary::SetRoot(folder);
  // The name is relative to the root, may contain folders and leaves out the file ending.
  engine::Sprite loaded = engine::Sprite::Load("icons/coin");
  EXPECT_TRUE(loaded.loaded());
  // Width and height differ, so a swap of the two would be noticed.
  EXPECT_EQ(loaded.width(), 8);
  EXPECT_EQ(loaded.height(), 4);
  // Loading the same name again must give a sprite equal to the first.
  EXPECT_EQ(engine::Sprite::Load("icons/coin"), loaded);
  engine::SpriteLibrary::Clear();
  std::filesystem::remove_all(folder);
}

// A picture file is only opened for its size when loaded; its pixels are decoded when it is
// first drawn and dropped once the renderer has its texture. A file whose header is fine but
// whose pixels are not draws nothing and says so once.
TEST_F(Drawing, PicturesAreDecodedWhenFirstDrawnAndABrokenOneLogsOnce) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "capy-drawing-lazy";
  std::filesystem::create_directories(folder);
  engine::Sprite painted = engine::Sprite::Paint("coin", 540, 960, [](int, int) { return kRed; });
  std::filesystem::path good = folder / "coin.png";
  ASSERT_EQ(IMG_SavePNG(painted.asset()->Pixels(), good.string().c_str()), 0);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first 40 bytes hold the PNG signature and the whole header chunk, 33 bytes in all, so the
  // size can be read while the pixel data is junk. The temporary stream closes at the end of the
  // statement, so the file is complete before it is loaded.
  std::ofstream(folder / "broken.png", std::ios::binary) << bytes.substr(0, 40) << std::string(200, 'x');
  engine::SpriteLibrary::SetRoot(folder);
  LogLines logged;
  MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});

  engine::Sprite coin = engine::Sprite::Load("coin");
  engine::Sprite broken = engine::Sprite::Load("broken");
  // Both count as loaded at this point, since only the header has been read.
  EXPECT_TRUE(coin.loaded() && broken.loaded());
  EXPECT_EQ(broken.width(), 540);
  EXPECT_FALSE(coin.asset()->decoded());
  EXPECT_FALSE(broken.asset()->decoded());

  auto* back = MakeUI("Back");
  Stretch(back);
  back->AddComponent<engine::Image>()->sprite = coin;
  auto* front = MakeUI("Front");
  Stretch(front);
  front->AddComponent<engine::Image>()->sprite = broken;
  // The broken picture lies on top but draws nothing, so the red one behind it shows through.
  EXPECT_TRUE(Near(PixelAt(270, 480), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(270, 480), {255, 0, 0}));
  // False again for another reason than before: the pixels were decoded for drawing and then
  // dropped.
  EXPECT_FALSE(coin.asset()->decoded());
  // Drawing has found the damage, and the sprite now reports itself as not loaded; the second
  // frame adds no further line to the log.
  EXPECT_FALSE(broken.loaded());
  ASSERT_EQ(logged.errors().size(), 1u);
  EXPECT_NE(logged.errors()[0].find("broken"), std::string::npos);
  engine::SpriteLibrary::Clear();
  std::filesystem::remove_all(folder);
}

// A start decodes the pictures its last first frame drew on a loader thread. A picture drawn
// takes those pixels (the same as decoded on the spot); names that are no picture here are
// skipped without a word; what nobody drew is freed, and drawn later it is decoded then.
TEST_F(Drawing, PicturesDecodedAheadAreTakenWhenDrawnAndTheRestDecodeAsUsual) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "capy-drawing-ahead";
  std::filesystem::create_directories(folder);
  engine::Sprite red = engine::Sprite::Paint("coin", 540, 960, [](int x, int) { return x < 270 ? kRed : kWhite; });
  engine::Sprite blue = engine::Sprite::Paint("sky", 64, 64, [](int, int) { return kBlue; });
  ASSERT_EQ(IMG_SavePNG(red.asset()->Pixels(), (folder / "coin.png").string().c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(blue.asset()->Pixels(), (folder / "sky.png").string().c_str()), 0);
  engine::SpriteLibrary::SetRoot(folder);
  LogLines logged;
  MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
  // The counter runs on across tests in the same process, so only the difference from here means
  // anything.
  int takenBefore = engine::SpriteLibrary::decodedAheadCount();

  // The third name would lead back into this very folder, but it leaves the root on the way and is
  // skipped like the missing one.
  engine::SpriteLibrary::DecodeAhead({"coin", "no_such_picture", "../capy-drawing-ahead/coin", "sky"});
  // A picture the thread has not begun yet is decoded by whoever draws it: on a busy machine
  // the thread may start late.
  for (int waited = 0; waited < 5000 && !engine::SpriteLibrary::decodesAheadBegun(); ++waited) {
    // At most 5000 rounds of a millisecond or more; the wait ends as soon as the decodes have
    // begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  auto* back = MakeUI("Back");
  Stretch(back);
  back->AddComponent<engine::Image>()->sprite = engine::Sprite::Load("coin");
  EXPECT_TRUE(Near(PixelAt(100, 480), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(400, 480), {255, 255, 255}));
  // One picture was drawn and one decode taken; the second look at it takes no more.
  EXPECT_EQ(engine::SpriteLibrary::decodedAheadCount(), takenBefore + 1);

  // The sky has not been drawn yet, so its early decode is given up here.
  engine::SpriteLibrary::DropUnclaimedDecodes();
  auto* front = MakeUI("Front");
  Stretch(front);
  front->AddComponent<engine::Image>()->sprite = engine::Sprite::Load("sky");
  EXPECT_TRUE(Near(PixelAt(270, 480), {0, 0, 255}));
  // Unchanged, which shows that the sky was decoded for this draw and not taken from the thread.
  EXPECT_EQ(engine::SpriteLibrary::decodedAheadCount(), takenBefore + 1);
  // Both ways of decoding leave a name here, in the order in which the pictures were drawn.
  EXPECT_EQ(engine::SpriteLibrary::DecodedNames(), (std::vector<std::string>{"coin", "sky"}));
  EXPECT_TRUE(logged.errors().empty());
  engine::SpriteLibrary::Clear();
  std::filesystem::remove_all(folder);
}

TEST_F(Drawing, HeadlessScreenshotIsAPngOfTheFrame) {
  MakeCamera({0.0f, 0.0f, 1.0f, 1.0f});
  MakeSprite("Sprite", kRed, {0.0f, 0.0f, 0.0f}, 0, 0);
  auto* badge = MakeUI("Badge");
  // Anchored and pivoted at the top left. Its 100 units are 50 pixels, so (20, 20) in the shot
  // lies on it; a picture saved upside down would show blue there.
  badge->transform().rect = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {100.0f, 100.0f}};
  badge->AddComponent<engine::Image>()->color = {0.0f, 1.0f, 0.0f, 1.0f};

  std::filesystem::path file = std::filesystem::temp_directory_path() / "capy-drawing-shot.png";
  // A file left by an earlier run must not pass for this one.
  std::filesystem::remove(file);
  ASSERT_TRUE(engine::Screenshots::Take(file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  // A loaded PNG may come in another layout; after the conversion the bytes are red, green, blue,
  // alpha, as the reader below expects.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  auto at = [&](int x, int y) {
    const Uint8* pixel = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return Pixel{pixel[0], pixel[1], pixel[2]};
  };
  EXPECT_TRUE(Near(at(270, 480), {255, 0, 0}));
  EXPECT_TRUE(Near(at(20, 20), {0, 255, 0}));
  EXPECT_TRUE(Near(at(500, 900), {0, 0, 255}));
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);
}

TEST_F(Drawing, LetterboxBarsStayBlackAroundTheCameraView) {
  MakeCamera({0.0f, 0.0f, 1.0f, 1.0f});
  // The view stays 540 wide and moves to x 270 to 810, so 100 and 1000 are in the bars, which must
  // not take the camera's blue.
  presentation->Resize(1080, 960);
  EXPECT_TRUE(Near(PixelAt(100, 480), {0, 0, 0}));
  EXPECT_TRUE(Near(PixelOfFrame(540, 480), {0, 0, 255}));
  EXPECT_TRUE(Near(PixelOfFrame(1000, 480), {0, 0, 0}));
}

TEST_F(Drawing, AWindowAndHeadlessDrawTheSamePicture) {
  MakeCamera({0.2f, 0.4f, 0.6f, 1.0f});
  MakeSprite("Sprite", kRed, {0.5f, 1.0f, 0.0f}, 0, 0);
  auto* bar = MakeFullImage("Bar", {1.0f, 1.0f, 0.0f, 0.5f});
  bar->fillMethod = engine::FillMethod::Radial360;
  bar->fillAmount = 0.4f;
  // Half of yellow over the background (51, 102, 153) gives 153, 178 and 76, which shows that the
  // bar covers this point before the two pictures are compared.
  EXPECT_TRUE(Near(PixelAt(100, 800), {153, 178, 76}, 4));
  // The frame is a surface of its own, so it stays usable after the presentation is reset.
  SDL_Surface* headless = presentation->ReadFrame();
  ASSERT_NE(headless, nullptr);
  presentation.reset();

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("Drawing", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    // The presentation lives in this block so that it is gone before the renderer it draws with is
    // destroyed.
    auto windowed = engine::Presentation::Attach(renderer, 540, 960);
    windowed->DrawFrame();
    SDL_Surface* drawn = windowed->ReadFrame();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->h, headless->h);
    int differing = 0;
    for (int y = 0; y < drawn->h; ++y) {
      // Compares row by row and only the 4 bytes of each visible pixel, as the two surfaces may
      // pad their rows differently. The sum is the number of rows that differ.
      differing += std::memcmp(static_cast<Uint8*>(drawn->pixels) + y * drawn->pitch,
                               static_cast<Uint8*>(headless->pixels) + y * headless->pitch, drawn->w * 4) != 0;
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(drawn);
  }
  SDL_FreeSurface(headless);
  // The renderer goes before its window, and the video subsystem last, matching the start made
  // above.
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace drawing_test
