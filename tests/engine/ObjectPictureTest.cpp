/*
 * Checks pictures taken of a single UI object and the folder in which the engine keeps cached
 * files. ObjectPicture builds a small coloured scene in SetUp, has Screenshots write the card to a
 * file, and reads pixels back from that file or from the next frame. CacheFolderTest changes
 * environment variables and process-wide folder settings, so it saves the variables first and
 * restores them afterwards. Both use temporary paths with the process id in them, which keeps test
 * processes running at the same time apart.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "DrawingFixture.h"
#include "engine/AppFolderName.h"
#include "engine/CacheFolder.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Screenshots.h"

namespace {

using drawing_test::Near;
using drawing_test::Pixel;

// A picture of one UI object: a card with a red left half, a green right half, under a
// white cover drawn after it, on a blue background. The canvas is 1080 × 1920 units drawn
// at 540 × 960 pixels, so the 400 × 200 card is 200 × 100 pixels.
class ObjectPicture : public drawing_test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    file = std::filesystem::temp_directory_path() / ("capy-object-picture-" + std::to_string(::getpid()) + ".png");
    // A file left over from an earlier run would break the check that a refused picture leaves no
    // file behind.
    std::filesystem::remove(file);
    canvas = MakeUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The blue comes from an Image on the canvas object itself, so it belongs to an ancestor of
    // the card and must still be missing from the card's picture.
    Paint(canvas, {0.0f, 0.0f, 1.0f, 1.0f});
    Stretch(MakeUI("Background", canvas));
    card = MakeUI("Card", canvas);
    card->transform().rect.sizeDelta = {400.0f, 200.0f};
    // Measured from the canvas centre with y upwards. At half a pixel per unit the card's centre
    // is at (270 + 50, 480 + 150) = (320, 630) on screen.
    card->transform().rect.anchoredPosition = {100.0f, -300.0f};
    Paint(card, {0.0f, 1.0f, 0.0f, 1.0f});
    engine::GameObject* left = MakeUI("Left", card);
    // Anchors from 0 to 0.5 across and 0 to 1 up with no extra size make it fill the left half of
    // the card, 100 × 100 pixels.
    left->transform().rect.anchorMin = {0.0f, 0.0f};
    left->transform().rect.anchorMax = {0.5f, 1.0f};
    left->transform().rect.sizeDelta = {0.0f, 0.0f};
    Paint(left, {1.0f, 0.0f, 0.0f, 1.0f});
    engine::GameObject* cover = MakeUI("Cover", canvas);
    // 150 × 150 pixels around the card's centre: it hides the card over its full height and leaves
    // a strip of 25 pixels free at each side.
    cover->transform().rect.sizeDelta = {300.0f, 300.0f};
    cover->transform().rect.anchoredPosition = {100.0f, -300.0f};
    Paint(cover, {1.0f, 1.0f, 1.0f, 1.0f});
  }

  void TearDown() override {
    std::filesystem::remove(file);
    DrawingFixture::TearDown();
  }

  static void Paint(engine::GameObject* object, engine::Color color) {
    object->AddComponent<engine::Image>()->color = color;
  }

  std::filesystem::path file;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* card = nullptr;
};

TEST_F(ObjectPicture, HoldsTheObjectsRectangleWithOnlyItAndItsChildrenDrawn) {
  ASSERT_TRUE(engine::Screenshots::TakeOfObject(*card, file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->format->BytesPerPixel, 3) << "a picture without alpha";
  // RGBA32 is red, green, blue, alpha in byte order on every platform, which the pixel reader
  // below relies on with its 4 bytes per pixel.
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 200);
  EXPECT_EQ(picture->h, 100);
  auto at = [&](int x, int y) {
    // Rows are pitch bytes apart, which can be more than width × 4.
    const Uint8* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    return Pixel{pixel[0], pixel[1], pixel[2]};
  };
  // Corners and middles of both halves: no cover, no background, nothing shifted.
  for (int y : {1, 50, 98}) {
    // Columns 60 and 140 lie under the cover on screen and would be white if it were drawn.
    // Columns 2 and 197 lie in the free strips near the edges, where a shifted or wrongly cut
    // picture would show.
    EXPECT_TRUE(Near(at(2, y), {255, 0, 0})) << "left, row " << y;
    EXPECT_TRUE(Near(at(60, y), {255, 0, 0})) << "left, row " << y;
    EXPECT_TRUE(Near(at(140, y), {0, 255, 0})) << "right, row " << y;
    EXPECT_TRUE(Near(at(197, y), {0, 255, 0})) << "right, row " << y;
  }
  SDL_FreeSurface(picture);
}

TEST_F(ObjectPicture, TheNextFrameShowsEverythingAgain) {
  // Taking the picture leaves the other objects out, so this test makes sure that the change does
  // not last into normal drawing.
  ASSERT_TRUE(engine::Screenshots::TakeOfObject(*card, file));
  // The cover's middle, over the card, and the background beside it.
  EXPECT_TRUE(Near(PixelAt(320, 630), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelOfFrame(20, 20), {0, 0, 255}));
}

TEST_F(ObjectPicture, AnObjectThatIsNotOnScreenIsRefusedWithOneLine) {
  struct Case {
    const char* name;
    void (*arrange)(engine::GameObject& card);
  };
  const Case cases[] = {
      {"hidden", [](engine::GameObject& object) { object.SetActive(false); }},
      {"off screen",
       [](engine::GameObject& object) {
         // The canvas reaches 540 units to each side of its centre, so at 5000 no part of the 400
         // wide card is visible.
         object.transform().rect.anchoredPosition = {5000.0f, 0.0f};
       }},
  };
  for (const Case& which : cases) {
    // Undoes the case before: without this the card would still be hidden in the "off screen"
    // case, which would then pass for the wrong reason.
    card->SetActive(true);
    card->transform().rect.anchoredPosition = {100.0f, -300.0f};
    which.arrange(*card);
    LogLines logged;
    EXPECT_FALSE(engine::Screenshots::TakeOfObject(*card, file)) << which.name;
    EXPECT_EQ(logged.errors().size(), 1u) << which.name;
    EXPECT_FALSE(std::filesystem::exists(file)) << which.name;
  }
}

// ---------------------------------------------------------------- the cache folder

class CacheFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("capy-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const char* variable : {"XDG_CACHE_HOME", "HOME"}) {
      const char* value = std::getenv(variable);
      // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can unset
      // it again. The text is copied because a later setenv may invalidate what getenv returned.
      saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }

  void TearDown() override {
    for (const auto& [variable, value] : saved) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
    // The folder is set through static functions and would otherwise reach tests that run later in
    // the same process.
    engine::CacheFolder::Reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(CacheFolderTest, FollowsXdgCacheHomeElseTheHomeFolder) {
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  setenv("HOME", (folder / "home").c_str(), 1);
  engine::AppFolderName::Set("a-game");
  EXPECT_EQ(engine::CacheFolder::DefaultPath(), folder / "cache" / "a-game");
  EXPECT_EQ(engine::CacheFolder::FileNamed("shared img.png"), folder / "cache" / "a-game" / "shared img.png");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "cache" / "a-game")) << "made when asked for a file";
  // The XDG rules ask for an absolute path. An empty or relative value therefore counts as not
  // set, and the path falls back to .cache in the home folder.
  for (const char* ignored : {"", "relative/cache"}) {
    setenv("XDG_CACHE_HOME", ignored, 1);
    EXPECT_EQ(engine::CacheFolder::DefaultPath(), folder / "home" / ".cache" / "a-game") << ignored;
  }
}

TEST_F(CacheFolderTest, FileNamesMustBePlainNames) {
  engine::CacheFolder::Set(folder);
  // Covers the empty name, the two dot names, and separators of both kinds. The backslash is
  // refused too, although POSIX allows it in a file name.
  for (const char* name : {"", ".", "..", "../x", "a/b", "/abs", "a\\b"}) {
    LogLines logged;
    EXPECT_EQ(engine::CacheFolder::FileNamed(name), std::nullopt) << name;
    EXPECT_EQ(logged.errors().size(), 1u) << name;
  }
}

TEST_F(CacheFolderTest, AFolderThatCannotBeMadeGivesNoFileAndOneLine) {
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of the statement, so a regular file exists by the
  // next line and no folder can be created beneath it.
  std::ofstream(folder / "taken") << "a file where the folder should be";
  engine::CacheFolder::Set(folder / "taken" / "capybara-tofu");
  LogLines logged;
  EXPECT_EQ(engine::CacheFolder::FileNamed("shared img.png"), std::nullopt);
  EXPECT_EQ(logged.errors().size(), 1u);
}

}  // namespace
