/*
 * Declares a shop tab that works through its peers: the TabGroup that holds the selection, the
 * SkinPanel it reports to, and the target objects it switches on and off.
 */
#pragma once

#include <vector>

#include "data/ItemTypes.h"
#include "engine/Clickable.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class SkinPanel;
class TabGroup;

// One tab of the skin shop: while selected it shows its item pages and page dots.
class TabBtn : public engine::Component, public engine::PointerHandler, public engine::Clickable {
  ENGINE_COMPONENT(TabBtn, engine::Component)

 public:
  ItemType tabType = ItemType::None;
  // Filled in by TabGroup::Awake for the tabs below the group; while null, IsSelected is false.
  engine::Ref<TabGroup> tabGroup;
  engine::Ref<engine::Image> bg;
  engine::Sprite tabIdleImg;
  engine::Sprite tabActiveImg;
  std::vector<engine::Ref<engine::GameObject>> tabTarget;
  std::vector<engine::Ref<engine::GameObject>> tabPointTarget;
  engine::Ref<engine::GameObject> notifiIcon;

  // Draws the idle state only; the group's tabSelected stays as it is.
  void ResetBtn();
  bool IsSelected() const;

  void OnPointerClick(const engine::PointerEventData& event) override;
  bool IsInteractable() const override;
  void Click() override;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  SkinPanel* Shop() const;
  void ShowTargets(bool shown);
  void SetLook(const engine::Sprite& sprite);
};
