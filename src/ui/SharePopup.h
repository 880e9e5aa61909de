#pragma once

#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

// The share card popup: the best score and nickname, and a card with the capybara that the
// share button turns into a picture in the cache folder and hands to the system's share
// sheet. The popup closes when the sheet answers, shared or not.
class SharePopup : public BasePanel {
  ENGINE_COMPONENT(SharePopup, BasePanel)

 public:
  static constexpr const char* kShareText = "Can you beat me?";
  static constexpr const char* kShareSubject = "Subject goes here";
  static constexpr const char* kPictureFileName = "shared img.png";
  static constexpr const char* kShareEvent = "player_share";

  engine::Ref<engine::Text> txtHighScore;
  engine::Ref<engine::Text> txtNickname;
  // Its parent object is the card.
  engine::Ref<engine::Image> bgShare;
  engine::Ref<engine::Text> txtNicknameShare;
  engine::Ref<engine::Text> txtHighScoreShare;
  engine::Ref<engine::SkeletonGraphic> skeAvatar;
  engine::Ref<engine::SkeletonGraphic> acc;
  engine::Ref<engine::SkeletonGraphic> tool;
  std::vector<engine::Sprite> bgs;
  // The same capybara in the popup itself, above the share button.
  engine::Ref<engine::SkeletonGraphic> popupAvatar;
  engine::Ref<engine::SkeletonGraphic> popupAcc;
  engine::Ref<engine::SkeletonGraphic> popupTool;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnShare;

  // The app's store page on the web, for people without the store app.
  static std::string StoreWebPage();
  // "High Score:" over the number.
  static std::string HighScoreCardText(int highScore);

  void Show() override;
  void Share();
  void TakeScreenShotAndShare(const std::string& text, const std::string& url);
  void TakeScreenshotAndSave(const std::string& text, const std::string& url);

  bool sharing() const { return sharing_; }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::GameObject* Card() const;
  void ShowCardBackground();
  engine::Routine CaptureAndShare(int share, std::string text, std::string url);
  void OnShared(int share, const std::string& result, const std::string& chosenApp);

  bool sharing_ = false;
  // Each share counts up, so a sheet that answers after the popup was opened again cannot
  // close the new one.
  int shareCount_ = 0;
  std::string lastPicture_;
};
