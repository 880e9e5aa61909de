#pragma once

#include "data/PlayerData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One goal row of the event screen: what to reach, how far the player is, the reward, and
// the go, claim or claimed mark.
class EventUI : public engine::Component {
  ENGINE_COMPONENT(EventUI, engine::Component)

 public:
  static constexpr float kGoldFlightSeconds = 1.0f;
  static constexpr int kGoldCoins = 10;

  int id = 0;
  engine::Ref<engine::Text> detailTxt;
  engine::Ref<engine::Text> fillAmountTxt;
  engine::Ref<engine::Image> processBar;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Text> rewardName;
  engine::Ref<engine::Button> claimBtn;
  engine::Ref<engine::Button> goBtn;
  engine::Ref<engine::GameObject> checkIcon;
  // Optional, given by the event panel: where the claimed gold's coins land, on the panel's
  // own layer, so they fly above the popup.
  engine::Ref<engine::GameObject> goldLanding;
  bool hasDoneEvent = false;

  void SetData(const BaseEventData& eventData);
  void OnBtnClaimClicked(const BaseEventData& eventData);
  void OnBtnGoClicked(EventType eventType);

  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowReward(const BaseEventData& eventData);
  void ShowProgress(const BaseEventData& eventData);
  void ShowState(bool claimed);
  void BindButtons();
  void ClaimGold(int amount);
  engine::GameObject* CoinDestination(engine::GameObject* goldTxt);
  void ClaimItem(int itemId);

  // The goal the buttons act on: the last one given to SetData.
  BaseEventData goal_;
  bool buttonsBound_ = false;
};
