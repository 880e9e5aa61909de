#pragma once

#include <optional>
#include <string>

#include "data/CatalogueTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine
class ItemUI;

// Offers one item as a gift: the pack drops in, the item's icon and name show, and the
// player takes it (the first gift of a lifetime free, later ones for a rewarded ad) or, for
// a later gift, declines it. A taken item goes on to the unlock popup.
class RewardPanel : public BasePanel {
  ENGINE_COMPONENT(RewardPanel, BasePanel)

 public:
  static constexpr float kPackRise = 200.0f;
  static constexpr float kPackFadeSeconds = 0.2f;
  static constexpr float kPackSquashSeconds = 0.15f;
  static constexpr float kPackSquash = 0.5f;
  static constexpr float kClaimDelaySeconds = 0.3f;
  static constexpr float kClaimGrowSeconds = 0.2f;
  static constexpr float kClaimOvershoot = 1.1f;
  static constexpr float kClaimSettleSeconds = 0.1f;
  static constexpr float kNoThanksDelaySeconds = 2.0f;
  static constexpr float kNoThanksGrowSeconds = 0.2f;
  static constexpr float kHandOverDelaySeconds = 0.2f;

  // Its second child is the ad mark.
  engine::Ref<engine::Button> claimBtn;
  engine::Ref<engine::Button> noThanksBtn;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Image> pack;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Text> title;

  using BasePanel::Show;
  virtual void Show(ItemUI* itemUI);
  virtual void Show(const ItemData& itemData);
  void Hide() override;
  // The no-thanks button.
  void SkipHide();

  // The item on offer; empty before the first show.
  const std::optional<ItemData>& offeredItem() const { return offer_.item; }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // What a claim hands over: the item, and the shop cell it was offered from (cell form).
  struct Offer {
    std::optional<ItemData> item;
    engine::Ref<ItemUI> cell;
    bool fromCell = false;
  };

  void Present(Offer offer, const engine::Sprite& icon);
  void ShowAction();
  void DropPack();
  void ShowClaimButton();
  void ShowNoThanksButton();
  void StopButtonTweens();
  void ShowAdMark(bool shown);
  void ShowIcon(const engine::Sprite& icon, const std::string& displayName);
  void BindClaim();
  void Claim(const Offer& offer);
  void HandOverLater(const Offer& offer);
  void HandOver(const Offer& offer);
  void LeaveToGameplay();
  engine::GameObject* TweenKey() const;

  Offer offer_;
  // Whether the current offer was the free first gift when it was shown.
  bool offeredFree_ = false;
  // Where the pack rests, taken from the scene once, so a show that interrupts another
  // starts from the resting place and not from wherever the pack had got to.
  bool packRestKnown_ = false;
  float packRestY_ = 0.0f;
  engine::Vec2 packRestSize_{};
};
