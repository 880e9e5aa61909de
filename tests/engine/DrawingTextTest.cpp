/*
 * Checks text from markup to pixels. The parser tests compare the lines and styled runs that
 * RichText::Parse returns with a table, so a new markup rule becomes a new row. The label tests
 * build a 600 × 200 label through a shared fixture, change it, draw a frame and look at which
 * pixels are lit. The last two tests read no frame: they check that TextRenderer hands back text
 * it has already rendered, and that measured sizes follow the text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"

namespace drawing_test {
namespace {

using engine::Color;
using engine::RichText;
using engine::TextStyle;

struct ExpectedRun {
  std::string text;
  float size;
  bool bold;
  Color color;
};

// The outer vector holds lines and the inner one the runs of a line; an empty inner vector stands
// for a line that exists but has no runs.
struct ParseCase {
  const char* markup;
  std::vector<std::vector<ExpectedRun>> lines;
};

constexpr Color W{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Text outside any tag expects 36, not bold and white, the style Parse gets from TextStyle{}. A
// percentage scales that size, so 50% gives 18, and the alpha byte 80 is 128 / 255. Closing an
// outer tag also ends what was opened inside it: in "<b><size=40>x</b>y" the y is back at 36. A
// backslash followed by n breaks the line just as a real newline does. Empty markup still yields
// one line, without runs.
const ParseCase kParseCases[] = {
    {"plain", {{{"plain", 36, false, W}}}},
    {"a<b>b</b>c", {{{"a", 36, false, W}, {"b", 36, true, W}, {"c", 36, false, W}}}},
    {"<size=50>big</size> small", {{{"big", 50, false, W}, {" small", 36, false, W}}}},
    {"<size=50%>half", {{{"half", 18, false, W}}}},
    {"<color=#FF0000>red</color>", {{{"red", 36, false, kRed}}}},
    {"<color=#00FF0080>g", {{{"g", 36, false, {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}}}}},
    {"<color=red><b>x</b></color>", {{{"x", 36, true, kRed}}}},
    {"<b><size=40>x</b>y", {{{"x", 40, true, W}, {"y", 36, false, W}}}},
    {"one\ntwo", {{{"one", 36, false, W}}, {{"two", 36, false, W}}}},
    {"one\\ntwo", {{{"one", 36, false, W}}, {{"two", 36, false, W}}}},
    {"<b>x\ny</b>", {{{"x", 36, true, W}}, {{"y", 36, true, W}}}},
    {"a\n\nb", {{{"a", 36, false, W}}, {}, {{"b", 36, false, W}}}},
    // Malformed markup stays text.
    {"<size=abc>x", {{{"<size=abc>x", 36, false, W}}}},
    {"<size=0>x", {{{"<size=0>x", 36, false, W}}}},
    {"<size=99999>x", {{{"<size=99999>x", 36, false, W}}}},
    {"<color=#GG0000>x", {{{"<color=#GG0000>x", 36, false, W}}}},
    {"<color=#FFF>x", {{{"<color=#FFF>x", 36, false, W}}}},
    {"</b>x", {{{"</b>x", 36, false, W}}}},
    {"<i>x</i>", {{{"<i>x</i>", 36, false, W}}}},
    {"a < b > c", {{{"a < b > c", 36, false, W}}}},
    {"<<b>x", {{{"<", 36, false, W}, {"x", 36, true, W}}}},
    {"<b", {{{"<b", 36, false, W}}}},
    {"", {{}}},
};

// The tolerance is about half of one 8-bit colour step (1 / 255 ≈ 0.0039), so a channel that is
// off by one step fails.
void ExpectNearColor(const Color& actual, const Color& expected, const std::string& where) {
  EXPECT_NEAR(actual.r, expected.r, 0.002f) << where;
  EXPECT_NEAR(actual.g, expected.g, 0.002f) << where;
  EXPECT_NEAR(actual.b, expected.b, 0.002f) << where;
  EXPECT_NEAR(actual.a, expected.a, 0.002f) << where;
}

TEST(DrawingRichText, TagsBecomeRunsAndBadTagsStayText) {
  for (const ParseCase& parseCase : kParseCases) {
    std::vector<engine::TextLine> lines = RichText::Parse(parseCase.markup, TextStyle{});
    // The size checks are ASSERTs because the loops below index the expected vectors with the
    // parsed positions; a mismatch ends the whole test before an index can run past the end.
    ASSERT_EQ(lines.size(), parseCase.lines.size()) << parseCase.markup;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const auto& runs = lines[line].runs;
      ASSERT_EQ(runs.size(), parseCase.lines[line].size()) << parseCase.markup << " line " << line;
      for (std::size_t index = 0; index < runs.size(); ++index) {
        const ExpectedRun& expected = parseCase.lines[line][index];
        std::string where = std::string(parseCase.markup) + " run " + std::to_string(index);
        EXPECT_EQ(runs[index].text, expected.text) << where;
        EXPECT_FLOAT_EQ(runs[index].style.size, expected.size) << where;
        EXPECT_EQ(runs[index].style.bold, expected.bold) << where;
        ExpectNearColor(runs[index].style.color, expected.color, where);
      }
    }
  }
}

TEST(DrawingRichText, PlainLabelsShowTagsAsWritten) {
  std::vector<engine::TextLine> lines = RichText::Parse("<b>x</b>", TextStyle{}, false);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 1u);
  EXPECT_EQ(lines[0].runs[0].text, "<b>x</b>");
}

TEST(DrawingRichText, EmptyLinesKeepTheSizeInForce) {
  std::vector<engine::TextLine> lines = RichText::Parse("<size=60>a\n\nb", TextStyle{});
  ASSERT_EQ(lines.size(), 3u);
  // The middle line has no run to take a height from, so the line itself has to carry the 60 set
  // by the tag still open before it.
  EXPECT_FLOAT_EQ(lines[1].size, 60.0f);
}

class DrawingLabels : public DrawingFixture {
 protected:
  engine::Text* MakeLabel(const std::string& text) {
    auto* object = MakeUI("Label");
    object->transform().rect.sizeDelta = {600.0f, 200.0f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 60.0f;
    return label;
  }

  // Lit pixels inside and outside the label's rectangle (120..420, 430..530 at 540 × 960).
  std::pair<int, int> LitPixels() {
    // Drawing first makes the count reflect whatever a test changed on the label since the
    // previous call.
    presentation->DrawFrame();
    SDL_Surface* frame = presentation->ReadFrame();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < frame->h; ++y) {
      for (int x = 0; x < frame->w; ++x) {
        const Uint8* pixel = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
        // The threshold on the channel sum drops the background and faint glyph edges, yet keeps
        // pure red text, which sums to 255.
        if (pixel[0] + pixel[1] + pixel[2] < 200) continue;
        bool within = x >= 120 && x < 420 && y >= 430 && y < 530;
        (within ? inside : outside) += 1;
      }
    }
    SDL_FreeSurface(frame);
    return {inside, outside};
  }
};

TEST_F(DrawingLabels, LabelsDrawInsideTheirRectangle) {
  MakeLabel("Score <b>42</b>\n<color=#FF0000>best</color>");
  auto [inside, outside] = LitPixels();
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(DrawingLabels, ALabelFadedToNothingDrawsNothing) {
  engine::Text* label = MakeLabel("Hidden");
  label->color.a = 0.0f;
  EXPECT_EQ(LitPixels().first, 0);
}

// A popup scales out with its labels in it: text must not stay full size and spill out.
TEST_F(DrawingLabels, ALabelShrinksWithThePanelItIsIn) {
  engine::Text* label = MakeLabel("Scaled away");
  int fullSize = LitPixels().first;
  ASSERT_GT(fullSize, 200);
  // Halving both axes leaves about a quarter of the lit area. The bounds 0.15 and 0.4 leave room
  // for edge smoothing, while text that stayed full size would give a share near 1.
  label->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  float share = static_cast<float>(LitPixels().first) / static_cast<float>(fullSize);
  EXPECT_GT(share, 0.15f);
  EXPECT_LT(share, 0.4f);
  label->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(LitPixels().first, 0);
}

TEST_F(DrawingLabels, AlignmentPlacesTheTextInTheRectangle) {
  engine::Text* label = MakeLabel("Hi");
  auto litColumns = [&] {
    presentation->DrawFrame();
    SDL_Surface* frame = presentation->ReadFrame();
    // With nothing lit, first stays at the frame width and last at -1, so the Left and Right
    // checks below fail instead of passing on an empty frame.
    int first = frame->w;
    int last = -1;
    for (int y = 430; y < 530; ++y) {
      for (int x = 0; x < frame->w; ++x) {
        const Uint8* pixel = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
        if (pixel[0] < 128) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    SDL_FreeSurface(frame);
    return std::make_pair(first, last);
  };
  label->alignment = engine::TextAlignment::Left;
  EXPECT_LT(litColumns().first, 130);
  label->alignment = engine::TextAlignment::Right;
  EXPECT_GT(litColumns().second, 410);
  label->alignment = engine::TextAlignment::Center;
  auto [first, last] = litColumns();
  // The middle of the rectangle is (120 + 420) / 2 = 270; the 4 pixels of slack allow for uneven
  // space around the glyphs.
  EXPECT_NEAR((first + last) / 2.0f, 270.0f, 4.0f);
}

TEST_F(DrawingLabels, TheSameLabelIsRenderedOnce) {
  engine::TextRenderer renderer(presentation->renderer());
  engine::TextRequest request;
  request.text = "Coins <b>12</b>";
  engine::RenderedText* first = renderer.Render(request);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->texture, nullptr);
  EXPECT_EQ(renderer.Render(request), first);
  // Colour is part of what identifies a rendered text, so the same words in red become a second
  // entry. The final size of 2 also shows that the repeated request added none.
  request.color = {1.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_NE(renderer.Render(request), first);
  EXPECT_EQ(renderer.size(), 2u);
}

TEST_F(DrawingLabels, PreferredSizeGrowsWithTextAndLines) {
  engine::Text* label = MakeLabel("ab");
  engine::Vec2 short_ = label->PreferredSize();
  label->text = "abab";
  engine::Vec2 wide = label->PreferredSize();
  label->text = "ab\nab";
  engine::Vec2 tall = label->PreferredSize();
  EXPECT_GT(short_.x, 0.0f);
  // Doubling the letters should double the width, and a second line the height; the slack absorbs
  // rounding and spacing between letters.
  EXPECT_NEAR(wide.x, 2.0f * short_.x, 2.0f);
  EXPECT_NEAR(tall.y, 2.0f * short_.y, 1.0f);
}

}  // namespace
}  // namespace drawing_test
