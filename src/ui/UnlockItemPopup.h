#pragma once

#include <optional>

#include "data/CatalogueTypes.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class Image;
class Text;
class UIParticle;
}  // namespace engine
class ItemUI;

// Presents an item that has just become the player's: the gift bursts open, then the item's
// icon and name show; shown with a shop cell it also puts the item on. It closes by itself
// and leaves to the home screen, or back to the store or the house it was opened over.
class UnlockItemPopup : public BasePanel {
  ENGINE_COMPONENT(UnlockItemPopup, BasePanel)

 public:
  static constexpr float kOpeningSeconds = 3.0f;
  static constexpr float kShowItemSeconds = 3.0f;
  static constexpr float kPackPulseScale = 1.08f;
  static constexpr float kPackPulseSeconds = 0.12f;

  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> nameItemTxt;
  engine::Ref<engine::UIParticle> vfxOpenGift;
  engine::Ref<engine::GameObject> iconGo;
  // The layer the icon is drawn on, above the gift burst.
  engine::Ref<engine::GameObject> iconCanvas;
  // The wrapped gift that shakes while it opens; optional.
  engine::Ref<engine::GameObject> giftPack;

  using BasePanel::Show;
  virtual void Show(ItemUI* itemUI, bool fromCapyHouse);
  virtual void Show(const ItemData& data, bool fromCapyHouse);
  void Hide() override;

  bool presenting() const { return presentation_ != 0; }

  void Inspect(engine::Inspector& inspector) override;

 private:
  void Present(const ItemData& item, engine::Ref<ItemUI> cell);
  engine::Routine Presentation(ItemData item, engine::Ref<ItemUI> cell);
  void StartOpening();
  void RevealItem(const ItemData& item);
  void ShakePack(bool shaking);

  std::optional<ItemData> item_;
  engine::CoroutineId presentation_ = 0;
};
