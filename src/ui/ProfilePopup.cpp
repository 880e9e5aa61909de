/*
 * Edits the nickname in the player's record. Show loads the record into the field and dresses the
 * figures. Each change of the text runs IsValidNickname to enable or disable OK, and OK checks
 * once more before it writes the record, saves and hides. Close hides without touching the record.
 */
#include "ui/ProfilePopup.h"

#include <optional>

#include "data/DataManager.h"
#include "data/JsonFields.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Inspector.h"
#include "engine/SkeletonGraphic.h"
#include "foundation/SoundController.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

void SetSkin(engine::SkeletonGraphic* figure, const std::string& skin) {
  if (figure) figure->SetSkin(skin);
}

// The characters of well-formed UTF-8 text, or nullopt when it holds a control character
// (C0, DEL or C1).
std::optional<int> PrintableCharacters(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    // C1 controls are encoded as 0xC2 followed by 0x80 to 0x9F. A no-break space, 0xC2 0xA0, falls
    // outside that range and passes.
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return std::nullopt;
    }
    // Continuation bytes have the form 10xxxxxx and are skipped, so a three-byte character adds
    // one. A letter followed by a separate combining accent adds two.
    if ((byte & 0xc0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

bool ProfilePopup::IsValidNickname(std::string_view text) {
  // Malformed text is refused first, because the count below relies on well-formed input.
  if (jsonfields::RepairUtf8(text)) return false;
  std::optional<int> length = PrintableCharacters(text);
  return length && *length >= kMinNicknameLength && *length <= kMaxNicknameLength;
}

void ProfilePopup::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
  if (okBtn) okBtn->onClick.AddListener([this] { OnBtnOkClicked(); });
  if (nicknameField)
    nicknameField->onValueChanged.AddListener([this](const std::string& text) { OnNicknameChanged(text); });
}

void ProfilePopup::Show() {
  BasePanel::Show();
  const PlayerData& record = DataManager::Instance()->playerData;
  // Setting the text this way raises no change event, so the check for OK is run by hand on the
  // next line. An empty nickname in the record therefore opens the popup with OK disabled.
  if (nicknameField) nicknameField->SetTextWithoutNotify(record.nickname);
  OnNicknameChanged(record.nickname);
  SetSkin(skeChar.get(), record.PLAYER_SKIN);
  SetSkin(skeAcc.get(), record.ACCESSORY_SKIN);
  SetSkin(skeTool.get(), record.TOOL);
}

void ProfilePopup::OnNicknameChanged(const std::string& text) {
  if (okBtn) okBtn->interactable = IsValidNickname(text);
}

void ProfilePopup::OnBtnOkClicked() {
  // Checked again because this method can run without the button, as the inspector operation does.
  if (!nicknameField || !IsValidNickname(nicknameField->text())) return;
  PlayTap();
  DataManager* data = DataManager::Instance();
  data->playerData.nickname = nicknameField->text();
  data->Save();
  Hide();
}

void ProfilePopup::OnBtnCloseClicked() {
  PlayTap();
  Hide();
}

void ProfilePopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("nickname", nicknameField ? nicknameField->text() : std::string());
  inspector.Field("okInteractable", okBtn && okBtn->interactable);
  inspector.Operation("OnBtnOkClicked", [this] { OnBtnOkClicked(); });
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
