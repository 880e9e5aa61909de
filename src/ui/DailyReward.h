#pragma once

#include <string>

#include "data/CatalogueTypes.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One gift of the daily list: its picture and name, the login progress towards its day while
// it is not due, and once it is due either the taken mark or, for a skin waiting to be taken,
// the ad mark and a tap that takes it for a rewarded ad.
class DailyReward : public engine::Component {
  ENGINE_COMPONENT(DailyReward, engine::Component)

 public:
  static constexpr int kGoldGiftId = 1;

  // The bar; its parent is the bar's group, hidden once the gift is due.
  engine::Ref<engine::Image> processImg;
  engine::Ref<engine::Image> rewardImg;
  engine::Ref<engine::Text> dayTxt;
  engine::Ref<engine::Text> itemNameTxt;
  engine::Ref<engine::GameObject> adsIcon;
  engine::Ref<engine::GameObject> checkedIcon;
  // The cell's own button, found at creation.
  engine::Ref<engine::Button> btn;

  ItemData gift;

  static bool IsGoldGift(const ItemData& item) { return item.id == kGoldGiftId; }
  // "{0} / {1} Day".
  static std::string DayText(int loginDays, int day);
  // The share of the way to the gift's day, 0..1; a day of 0 or less has no way to go.
  static float ProgressFill(int loginDays, int day);
  // The "IconShop" picture of the item, at the picture's own size. A missing picture leaves
  // the place empty (the picture library has already said which one is missing).
  static void ShowItemIcon(engine::Image* image, const std::string& itemName);

  // The first set-up of the cell, from its gift.
  void Init(const ItemData& dailyGift);
  // Brings the cell up to the player's progress; the picture and the marks stay as they are.
  void Refresh();
  // The tap on a due skin that waits to be taken: a rewarded ad, and the skin is the
  // player's once it was watched.
  void Claim();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowProgress();
  void ShowNotDue(int loginDays);
  void ShowDueSkin();
  void BindClaim();
  bool WaitsToBeTaken();
  void OnRewardedWatched();
  void ShowMarks(bool adMark, bool takenMark);
  void SetInteractable(bool interactable);
  engine::GameObject* BarGroup() const;

  bool claimBound_ = false;
};
