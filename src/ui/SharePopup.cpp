/*
 * Fills the popup and its share card from the player's record, then turns the card into a picture
 * and offers it to the share sheet. Share switches the card on and starts the CaptureAndShare
 * coroutine, which waits for the frame to be drawn, saves the picture and opens the sheet. The
 * answer comes back through OnShared, which closes the popup. shareCount_ ties an answer to the
 * showing it belongs to, and sharing_ blocks further taps in between.
 */
#include "ui/SharePopup.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/CacheFolder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screenshots.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "foundation/SoundController.h"
#include "platform/AppInfo.h"
#include "platform/ShareSheet.h"
#include "services/FirebaseController.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

void SetSkin(engine::SkeletonGraphic* figure, const std::string& skin) {
  if (figure) figure->SetSkin(skin);
}

}  // namespace

std::string SharePopup::StoreWebPage() {
  return "https://play.google.com/store/apps/details?id=" + platform::AppInfo::PackageIdentifier();
}

std::string SharePopup::HighScoreCardText(int highScore) { return "High Score:\r\n" + std::to_string(highScore); }

void SharePopup::Awake() {
  if (btnClose) {
    btnClose->onClick.AddListener([this] {
      PlayTap();
      Hide();
    });
  }
  if (btnShare) btnShare->onClick.AddListener([this] { Share(); });
}

// Null when the background image is unset or has no parent, so callers check before using the
// card.
engine::GameObject* SharePopup::Card() const { return bgShare ? bgShare->gameObject()->parent() : nullptr; }

void SharePopup::Show() {
  BasePanel::Show();
  const PlayerData& record = DataManager::Instance()->playerData;
  SetText(txtHighScore.get(), std::to_string(record.highScore));
  SetText(txtHighScoreShare.get(), HighScoreCardText(record.highScore));
  SetText(txtNickname.get(), record.nickname);
  SetText(txtNicknameShare.get(), record.nickname);
  for (engine::SkeletonGraphic* body : {skeAvatar.get(), popupAvatar.get()}) SetSkin(body, record.PLAYER_SKIN);
  for (engine::SkeletonGraphic* accessory : {acc.get(), popupAcc.get()}) SetSkin(accessory, record.ACCESSORY_SKIN);
  for (engine::SkeletonGraphic* held : {tool.get(), popupTool.get()}) SetSkin(held, record.TOOL);
  ShowCardBackground();
  // The card stays hidden until Share needs it, and a card left on by an earlier share is switched
  // off here.
  if (engine::GameObject* card = Card()) card->SetActive(false);
  // A share cut short by closing the popup has no sheet left to wait for.
  sharing_ = false;
  // Makes any share still pending out of date. From zero, the first Show gives 1 and a share takes
  // 2; opening the popup again gives 3, so a late answer carrying 2 is ignored.
  ++shareCount_;
}

void SharePopup::ShowCardBackground() {
  if (!bgShare || bgs.empty()) return;
  // The index needs a range that leaves out its upper bound, as size() is one past the last
  // background.
  bgShare->sprite = bgs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bgs.size())))];
}

void SharePopup::Share() {
  // One sheet at a time: a second tap while the first is up would only write the picture again.
  if (sharing_) return;
  PlayTap();
  // The card must be active before the capture starts, because the coroutine takes its picture at
  // the end of this frame.
  if (engine::GameObject* card = Card()) card->SetActive(true);
  TakeScreenshotAndSave(kShareText, StoreWebPage());
  FirebaseController::Instance()->TrackEvent(kShareEvent);
}

void SharePopup::TakeScreenShotAndShare(const std::string& text, const std::string& url) {
  TakeScreenshotAndSave(text, url);
}

// Marks the share as running before the coroutine starts. The check of sharing_ and the switching
// on of the card are done in Share, so a direct call gets neither.
void SharePopup::TakeScreenshotAndSave(const std::string& text, const std::string& url) {
  sharing_ = true;
  StartCoroutine(CaptureAndShare(++shareCount_, text, url));
}

// The strings are taken by value because the coroutine outlives the call that started it: the
// address passed by Share is a temporary that is gone by the time the frame ends.
engine::Routine SharePopup::CaptureAndShare(int share, std::string text, std::string url) {
  // The card is drawn by the end of the frame it was shown in.
  co_await engine::EndOfFrame{};
  std::optional<std::filesystem::path> file = engine::CacheFolder::FileNamed(kPictureFileName);
  engine::GameObject* card = Card();
  // Evaluated left to right, so the card and the path are dereferenced only once both are known to
  // exist.
  bool saved = file && card && engine::Screenshots::TakeOfObject(*card, *file);
  if (!saved) {
    // The sheet gets no picture to offer; the popup still closes, as after a cancelled share.
    engine::Log::Error("The share card could not be saved");
    OnShared(share, platform::ShareResultName(platform::ShareResult::Unknown), "");
    co_return;
  }
  lastPicture_ = file->string();
  // The sheet may answer after the popup is destroyed; the callback holds a Ref and tests it
  // rather than using a bare this.
  engine::Ref<SharePopup> self(this);
  platform::ShareSheet::Share({*file, kShareSubject, std::move(text), std::move(url)},
                              [self, share](platform::ShareResult result, const std::string& chosenApp) {
                                if (self) self->OnShared(share, platform::ShareResultName(result), chosenApp);
                              });
}

void SharePopup::OnShared(int share, const std::string& result, const std::string& chosenApp) {
  engine::Log::Debug("Share result: " + result + ", selected app: " + chosenApp);
  // An outdated answer must leave sharing_ alone as well as the popup, since both may now belong
  // to a newer share.
  if (share != shareCount_) return;
  sharing_ = false;
  Hide();
}

void SharePopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  engine::GameObject* card = Card();
  inspector.Field("cardShown", card && card->activeInHierarchy());
  inspector.Field("sharing", sharing_);
  inspector.Field("lastPicture", lastPicture_);
  inspector.Field("shareRequests", platform::ShareSheet::requests());
  inspector.Field("txtHighScore", txtHighScore ? txtHighScore->text : std::string());
  inspector.Field("txtHighScoreShare", txtHighScoreShare ? txtHighScoreShare->text : std::string());
  inspector.Operation("Share", [this] { Share(); });
}
