#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "common/LogLines.h"
#include "engine/FigureCanvas.h"
#include "engine/FigureDescription.h"
#include "engine/FigurePainter.h"
#include "engine/SkeletonAnimation.h"
#include "engine/TextureCache.h"

namespace drawing_test {
namespace {

constexpr Pixel kBackground{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kGreen{0, 255, 0};
constexpr Pixel kBlue{0, 0, 255};
// The unknown kind's box is a see-through magenta.
bool IsMagenta(Pixel pixel) { return pixel.r > 60 && pixel.g < 10 && std::abs(pixel.r - pixel.b) <= 3; }

// What a test drawing was asked to paint, in order.
struct PaintCall {
  std::string skin;
  float time = 0.0f;
};

// A figure two units square standing on the camera's middle (100 pixels a unit, the middle
// at 270, 480), its box centred there; the drawings of its kind are the test's.
class FigurePainting : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    MakeCamera();
  }

  static engine::SkeletonAnimation* MakeFigure(const std::string& kind, const std::string& skin, float x = 0.0f) {
    auto* object = engine::GameObject::Create(kind + "_" + skin);
    object->transform().SetPosition({x, 0.0f, 0.0f});
    auto* animation = object->AddComponent<engine::SkeletonAnimation>();
    animation->state().SetDescription(engine::FigureDescription::Parse(
        R"({"kind": ")" + kind + R"(", "size": [2, 2], "pivot": [0.5, 0.5], "skins": [")" + skin +
            R"("], "animations": [{"name": "idle", "duration": 1.0, "loop": true}]})",
        kind));
    EXPECT_TRUE(animation->SetSkin(skin));
    return animation;
  }

  // Fills the figure's box in red for the skin "red", green for any other, and notes the call.
  engine::FigureDrawing SkinColouredBox(std::vector<PaintCall>* calls) {
    return {.paint = [calls](engine::FigureCanvas& canvas, std::string_view skin, const engine::FigurePose&,
                             float aspect, float time) {
      calls->push_back({std::string(skin), time});
      engine::Color colour =
          skin == "red" ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
      canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, colour);
    }};
  }

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      engine.Step(1.0 / 60.0);
      presentation->DrawFrame();
    }
  }
};

TEST_F(FigurePainting, ARegisteredDrawingPaintsEveryFigureOfItsKindInItsSkin) {
  std::vector<PaintCall> calls;
  engine::FigurePainter::Register("test_box", {.paint = [](engine::FigureCanvas& canvas, std::string_view,
                                                           const engine::FigurePose&, float aspect, float) {
                                    canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
                                  }});
  // Registering again replaces the drawing (the game registers once more at its start).
  engine::FigurePainter::Register("test_box", SkinColouredBox(&calls));
  MakeFigure("test_box", "red", -1.2f);
  MakeFigure("test_box", "plain", 1.2f);
  EXPECT_TRUE(Near(PixelAt(270 - 120, 480), kRed));
  EXPECT_TRUE(Near(PixelOfFrame(270 + 120, 480), kGreen));
  EXPECT_FALSE(Near(PixelOfFrame(270 + 120, 480), kBlue));
  // Outside both boxes.
  EXPECT_TRUE(Near(PixelOfFrame(270, 200), kBackground));
  EXPECT_TRUE(Near(PixelOfFrame(270, 480), kBackground));
  EXPECT_FALSE(calls.empty());
}

// A drawing that may be kept as a picture is painted for a pose once and drawn from that
// picture after; one that may not is painted every frame, with the figure's time going on.
TEST_F(FigurePainting, OnlyDrawingsThatMayBeKeptAreDrawnFromAPicture) {
  struct Case {
    const char* skin;
    bool kept;
  };
  const Case cases[] = {{"steady", true}, {"sparkling", false}};
  std::vector<PaintCall> calls;
  engine::FigureDrawing drawing = SkinColouredBox(&calls);
  drawing.canKeepAsPicture = [](std::string_view skin) { return skin != "sparkling"; };
  engine::FigurePainter::Register("test_kept", drawing);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.skin);
    engine::SkeletonAnimation* figure = MakeFigure("test_kept", test.skin);
    Frames(2);
    EXPECT_TRUE(Near(PixelOfFrame(270, 480), kGreen));
    std::size_t before = calls.size();
    Frames(5);
    if (test.kept) {
      EXPECT_EQ(calls.size(), before) << "a kept picture was painted again";
    } else {
      ASSERT_EQ(calls.size(), before + 5);
      EXPECT_GT(calls.back().time, calls[before].time);
    }
    figure->gameObject()->SetActive(false);
  }
}

// See-through paint looks the same from a kept picture as painted straight onto the frame:
// the picture must not blend its cover in twice (a 60 % red showed at 36 %, a 28 % bubble
// at 8 %).
TEST_F(FigurePainting, SeeThroughPaintLooksTheSameFromAKeptPicture) {
  struct Case {
    const char* skin;
    float cover;
  };
  const Case cases[] = {{"red60", 0.6f}, {"red28", 0.28f}, {"red90", 0.9f}};
  engine::FigureDrawing drawing{
      .paint = [](engine::FigureCanvas& canvas, std::string_view skin, const engine::FigurePose&, float aspect, float) {
        const float cover = std::stof(std::string(skin.substr(3))) / 100.0f;
        canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, {1.0f, 0.0f, 0.0f, cover});
      }};
  drawing.canKeepAsPicture = [](std::string_view) { return true; };
  engine::FigurePainter::Register("test_kept_picture", drawing);
  engine::FigurePainter::Register("test_painted_each_frame", {drawing.paint, [](std::string_view) { return false; }});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.skin);
    engine::SkeletonAnimation* kept = MakeFigure("test_kept_picture", test.skin, -1.2f);
    engine::SkeletonAnimation* painted = MakeFigure("test_painted_each_frame", test.skin, 1.2f);
    Frames(3);
    const Pixel fromPicture = PixelOfFrame(270 - 120, 480);
    const Pixel straight = PixelOfFrame(270 + 120, 480);
    const int expected = static_cast<int>(test.cover * 255.0f + 0.5f);
    EXPECT_NEAR(straight.r, expected, 2);
    EXPECT_NEAR(fromPicture.r, straight.r, 2);
    EXPECT_EQ(fromPicture.g, 0);
    kept->gameObject()->SetActive(false);
    painted->gameObject()->SetActive(false);
  }
}

// A figure turned round (a block sliding in from the left) is kept as a mirrored picture of
// its own, and looks as the figure painted straight onto the frame turned round does.
TEST_F(FigurePainting, AMirroredFigureIsKeptMirroredAndLooksLikeItPaintedStraight) {
  engine::FigureDrawing drawing{
      .paint = [](engine::FigureCanvas& canvas, std::string_view, const engine::FigurePose&, float aspect, float) {
        canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
        canvas.Rect({-aspect * 0.25f, 0.25f}, {aspect * 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f, 0.6f});
      }};
  drawing.canKeepAsPicture = [](std::string_view) { return true; };
  engine::FigurePainter::Register("test_turned", drawing);
  engine::FigurePainter::Register("test_turned_painted", {drawing.paint, [](std::string_view) { return false; }});
  engine::SkeletonAnimation* kept = MakeFigure("test_turned", "plain", -1.2f);
  engine::SkeletonAnimation* painted = MakeFigure("test_turned_painted", "plain", 1.2f);
  for (auto* figure : {kept, painted}) figure->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  Frames(2);
  EXPECT_EQ(presentation->textures()->paintedCount(), 1u);
  for (int dx : {-90, -60, -30, 30, 60, 90}) {
    for (int y : {400, 450, 500, 560}) {
      EXPECT_TRUE(Near(PixelOfFrame(150 + dx, y), PixelOfFrame(390 + dx, y), 2)) << dx << "," << y;
    }
  }
  // The red patch, painted on the figure's left, shows on its right once turned round.
  EXPECT_GT(PixelOfFrame(150 + 40, 520).r, 100);
  EXPECT_EQ(PixelOfFrame(150 - 40, 520).r, 0);
}

// A kept picture is made at whole pixels a unit, so a figure whose size is within a pixel of
// its picture's is shown at the picture's own size, copied rather than stretched (stretched,
// 0.998 of 200 rows lost a row); a figure a fifth smaller gets a picture of its own size.
TEST_F(FigurePainting, AFigureNearItsPictureSizeIsCopiedAtThatSize) {
  struct Case {
    float scale;
    int rows;
  };
  const Case cases[] = {{1.0f, 100}, {0.998f, 100}, {0.8f, 80}};
  engine::FigureDrawing drawing{
      .paint = [](engine::FigureCanvas& canvas, std::string_view, const engine::FigurePose&, float aspect, float) {
        canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
      }};
  drawing.canKeepAsPicture = [](std::string_view) { return true; };
  engine::FigurePainter::Register("test_near_size", drawing);
  engine::SkeletonAnimation* figure = MakeFigure("test_near_size", "plain");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.scale);
    figure->transform().SetLocalScale({test.scale, test.scale, 1.0f});
    Frames(1);
    SDL_Surface* frame = presentation->ReadFrame();
    ASSERT_NE(frame, nullptr);
    int rows = 0;
    for (int y = 0; y < frame->h; ++y) rows += static_cast<const Uint8*>(frame->pixels)[y * frame->pitch + 270 * 4] > 0;
    SDL_FreeSurface(frame);
    EXPECT_EQ(rows, test.rows * 2);
  }
}

// A figure in a combo's glow or a hit's flash is drawn from its kept picture with the glow's
// colour washed over its shape: it looks as the figure painted glowing does, and is not
// painted again every frame.
TEST_F(FigurePainting, AGlowingOrFlashingFigureLooksLikeItPaintedGlowing) {
  struct Case {
    const char* motion;
    Pixel unlit;
  };
  const Case cases[] = {{"combo", kBlue}, {"hit", kBlue}};
  std::vector<PaintCall> calls;
  engine::FigureDrawing drawing{.paint = [&calls](engine::FigureCanvas& canvas, std::string_view skin,
                                                  const engine::FigurePose&, float aspect, float) {
    calls.push_back({std::string(skin), 0.0f});
    canvas.Rect({0.0f, 0.5f}, {aspect, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    canvas.Rect({0.0f, 0.5f}, {aspect * 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f, 0.5f});
  }};
  drawing.canKeepAsPicture = [](std::string_view) { return true; };
  engine::FigurePainter::Register("test_glow_kept", drawing);
  engine::FigurePainter::Register("test_glow_painted", {drawing.paint, [](std::string_view) { return false; }});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.motion);
    std::vector<engine::SkeletonAnimation*> figures;
    for (const char* kind : {"test_glow_kept", "test_glow_painted"}) {
      engine::SkeletonAnimation* figure = MakeFigure(kind, "plain", figures.empty() ? -1.2f : 1.2f);
      figure->state().SetDescription(engine::FigureDescription::Parse(
          std::string(R"({"kind": ")") + kind +
              R"(", "size": [2, 2], "pivot": [0.5, 0.5], "skins": ["plain"], "animations": [{"name": "lit", )" +
              R"("duration": 20.0, "loop": true, "motion": ")" + test.motion + R"("}]})",
          kind));
      ASSERT_TRUE(figure->SetSkin("plain"));
      figure->state().SetAnimation(0, "lit", true);
      figures.push_back(figure);
    }
    Frames(3);
    const std::size_t paintedBefore = calls.size();
    Frames(3);
    // Only the figure that may not be kept is painted each frame.
    EXPECT_EQ(calls.size(), paintedBefore + 3);
    for (int dx : {-80, -20, 20, 80}) {
      for (int y : {400, 470, 560}) {
        const Pixel kept = PixelOfFrame(150 + dx, y);
        EXPECT_TRUE(Near(kept, PixelOfFrame(390 + dx, y), 3)) << dx << "," << y;
        EXPECT_FALSE(Near(kept, test.unlit, 40)) << "no glow at " << dx << "," << y;
      }
    }
    for (auto* figure : figures) figure->gameObject()->SetActive(false);
  }
}

TEST_F(FigurePainting, AKindNobodyRegisteredDrawsABoxAndIsReportedOnce) {
  LogLines log;
  MakeFigure("test_unregistered", "default", -1.2f);
  MakeFigure("test_unregistered", "other", 1.2f);
  EXPECT_TRUE(IsMagenta(PixelAt(270 - 120, 480)));
  EXPECT_TRUE(IsMagenta(PixelOfFrame(270 + 120, 480)));
  EXPECT_TRUE(Near(PixelOfFrame(270, 200), kBackground));
  Frames(3);
  EXPECT_EQ(log.CountContaining(engine::Log::Level::Error, "'test_unregistered'"), 1);

  MakeFigure("test_unregistered_too", "default", 0.0f);
  Frames(2);
  EXPECT_EQ(log.CountContaining(engine::Log::Level::Error, "'test_unregistered_too'"), 1);
  EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace
}  // namespace drawing_test
