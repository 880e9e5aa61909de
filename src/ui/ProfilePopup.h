#pragma once

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class InputField;
class SkeletonGraphic;
}  // namespace engine

// The nickname editor, with the player's capybara. OK keeps a nickname of 3 to 18
// characters; close leaves the old one.
class ProfilePopup : public BasePanel {
  ENGINE_COMPONENT(ProfilePopup, BasePanel)

 public:
  static constexpr int kMinNicknameLength = 3;
  static constexpr int kMaxNicknameLength = 18;

  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> okBtn;
  engine::Ref<engine::InputField> nicknameField;
  engine::Ref<engine::SkeletonGraphic> skeChar;
  engine::Ref<engine::SkeletonGraphic> skeAcc;
  engine::Ref<engine::SkeletonGraphic> skeTool;

  void Show() override;
  void OnNicknameChanged(const std::string& text);
  void OnBtnOkClicked();
  void OnBtnCloseClicked();

  // 3 to 18 characters of UTF-8 text, none of them a control character (they would not
  // show, and the backend refuses them).
  static bool IsValidNickname(std::string_view text);

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
