/*
 * Checks toggles, the text input field and the fade tweens by feeding them taps, queued text and
 * keys, then reading both their state and what they show. Listeners append to lists, so a test can
 * tell one notification from none or two. The text field tests share a fixture that builds the
 * field and its recorders; typing only has an effect after a tap has focused the field.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UITweens.h"

namespace ui_test {
namespace {

using engine::Input;
using engine::Key;
namespace ui = engine::ui;

using UIToggles = UIFixture;

TEST_F(UIToggles, ATapFlipsTheToggleAndNotifiesOnce) {
  std::vector<bool> told;
  engine::Toggle* toggle =
      ui::CreateToggle("Sound", canvas, {}, {200.0f, 200.0f}, true, [&](bool on) { told.push_back(on); });
  // The graphic is the visible mark; its enabled state has to follow isOn on every path, including
  // the silent setter.
  auto* mark = toggle->graphic.get();
  Frames();
  EXPECT_TRUE(mark->enabled());

  Tap({540.0f, 960.0f});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());
  // A single entry also shows that creating the toggle in the on state told nobody.
  EXPECT_EQ(told, (std::vector<bool>{false}));

  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(mark->enabled());
  // Already on, so setting the same value again must not notify.
  toggle->SetIsOn(true);
  EXPECT_EQ(told.size(), 1u);

  toggle->interactable = false;
  Tap({540.0f, 960.0f});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(told.size(), 1u);
}

class UITextField : public UIFixture {
 protected:
  // The base SetUp has to run first, since it creates the canvas the field is placed on.
  void SetUp() override {
    UIFixture::SetUp();
    field = ui::CreateInputField("Nickname", canvas, {}, {600.0f, 120.0f}, "Enter a name");
    field->characterLimit = 6;
    field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
    field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
    Frames();
  }

  // Queued input is consumed by a frame, so each call is one separate batch of text.
  void Type(const std::string& text) {
    Input::QueueText(text);
    Frames();
  }
  // Inside this class the plain name Key means this method, hence the qualified parameter type.
  // Key::Backspace in the tests still finds the type, because lookup before :: ignores functions.
  void Key(engine::Key key) {
    Input::QueueKeyDown(key);
    Frames();
  }

  engine::InputField* field = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
};

TEST_F(UITextField, TypedTextArrivesOnlyWhileFocusedAndStopsAtTheLimit) {
  // This text must be dropped, not kept until focus arrives; otherwise it would show up in the
  // checks after the tap.
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->placeholder->enabled());

  Tap({540.0f, 960.0f});
  ASSERT_TRUE(field->isFocused());
  EXPECT_FALSE(field->placeholder->enabled());
  Type("Capy");
  Type("bara!");
  // The limit is 6: four characters are in, so only "ba" of the second batch fits.
  EXPECT_EQ(field->text(), "Capyba");
  EXPECT_EQ(changes, (std::vector<std::string>{"Capy", "Capyba"}));
  EXPECT_EQ(field->textComponent->text, "Capyba|") << "the caret shows while focused";

  Key(Key::Backspace);
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "Capy");
  // The limit counts characters, not bytes: 4 + 2 makes 6 characters, though the text is then 8
  // bytes long.
  Type("\xC3\xA9\xC3\xA9\xC3\xA9");  // three é: two fit
  EXPECT_EQ(field->text(), "Capy\xC3\xA9\xC3\xA9");
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "Capy\xC3\xA9") << "backspace removes a whole character";
  EXPECT_TRUE(ended.empty());
}

TEST_F(UITextField, ReturnOrATapElsewhereEndsEditingOnce) {
  Tap({540.0f, 960.0f});
  Type("Tofu");
  Key(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Tofu"}));
  EXPECT_EQ(field->textComponent->text, "Tofu");
  Type("more");
  EXPECT_EQ(field->text(), "Tofu");

  Tap({540.0f, 960.0f});
  ASSERT_TRUE(field->isFocused());
  // The field spans x 240 to 840 and y 900 to 1020, so this tap falls outside it.
  Tap({100.0f, 100.0f});
  EXPECT_FALSE(field->isFocused());
  // Ending an edit is reported even though the text did not change this time.
  EXPECT_EQ(ended, (std::vector<std::string>{"Tofu", "Tofu"}));

  Tap({540.0f, 960.0f});
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u) << "hiding the field ends editing quietly";

  field->SetText("");
  EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(UITextField, TagsAndLineBreaksAreTypedAsPlainText) {
  // Zero lifts the limit; it does not mean that no characters fit.
  field->characterLimit = 0;
  Tap({540.0f, 960.0f});
  Type("<b>a\nb");
  EXPECT_EQ(field->text(), "<b>ab");
  EXPECT_FALSE(field->textComponent->richText);
}

using UIFades = UIFixture;

TEST_F(UIFades, FadesReachTheirAlphaAndDieWithTheirComponent) {
  auto* group = ui::CreateStretched("Panel", canvas)->AddComponent<engine::CanvasGroup>();
  engine::Image* image = ui::CreateImage("Dim", canvas, {}, {100.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  engine::Text* label = ui::CreateText("Label", canvas, {}, {100.0f, 100.0f}, "Hi", 40.0f, {1.0f, 0.0f, 0.0f, 1.0f});
  engine::tween::FadeGroup(group, 0.0f, 0.2f);
  engine::tween::FadeImage(image, 0.5f, 0.2f);
  engine::tween::FadeText(label, 0.25f, 0.2f);
  // A fade of 0.2 seconds takes 12 frames at 60 per second, so 20 frames run past its end and show
  // that the final value holds.
  Frames(20);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_EQ(label->color, (engine::Color{1.0f, 0.0f, 0.0f, 0.25f}));

  engine::tween::ColorImage(image, {1.0f, 1.0f, 1.0f, 1.0f}, 0.5f);
  Frames(3);
  // The tween has run 3 of its 30 frames here. The 40 frames that follow would make it write to a
  // destroyed image if it outlived its target.
  engine::Destroy(image->gameObject());
  Frames(40);
  EXPECT_FALSE(engine::tween::FadeImage(nullptr, 1.0f, 0.1f).IsActive());
}

}  // namespace
}  // namespace ui_test
