/*
 * Assembles two popups as object trees in code and wires their widgets into the components that
 * run them. BuildRewardPopups makes the reward panel first and the unlock popup second, each under
 * its own stretched holder on the popup layer. Both builders follow the same path: create the
 * holder with its dim, add the component to the panel, fill the component's pointers, switch the
 * panel off and store the component in the UIController. Texts and icons that depend on the item
 * are left empty here, since the item is not known at build time.
 */
#include "scenes/RewardInterface.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/UIParticle.h"
#include "scenes/InterfaceKit.h"
#include "ui/RewardPanel.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::Label;
using kit::RoundBox;

constexpr Vec2 kCardSize{920.0f, 1360.0f};
constexpr Vec2 kPackSize{340.0f, 300.0f};
constexpr Vec2 kRaysSize{660.0f, 660.0f};
constexpr Vec2 kAdMarkSize{120.0f, 80.0f};
// The revealed icon is drawn at its picture's size and shown larger through its frame.
constexpr float kRevealScale = 1.6f;

// The sprite can come back unloaded, so a caller that would rather draw nothing than a plain box
// has to check loaded(), as AddDecoration does.
engine::Sprite Picture(const std::string& name) { return engine::Sprite::Load("UI/" + name); }

// Only drawn when the picture exists: a missing decoration would be a plain box.
void AddDecoration(GameObject* parent, const std::string& name, const std::string& picture, Vec2 position, Vec2 size,
                   float alpha = 1.0f) {
  engine::Sprite sprite = Picture(picture);
  if (!sprite.loaded()) return;
  engine::Image* image = ui::CreateImage(name, parent, position, size, {1.0f, 1.0f, 1.0f, alpha}, sprite);
  // A decoration takes no taps, so it cannot block a button it overlaps.
  image->raycastTarget = false;
}

// The places are fractions of the spread, so one pattern fits both popups: with a spread of 260
// the first sparkle lands at (-234, 143), with 190 at (-171, 104.5).
void AddSparkles(GameObject* parent, const std::string& prefix, float spread) {
  // The two arrays run in parallel, and the loop's bound of 4 has to match the length of both.
  const Vec2 places[] = {{-0.9f, 0.55f}, {0.85f, 0.75f}, {0.95f, -0.35f}, {-0.75f, -0.6f}};
  const float sizes[] = {56.0f, 40.0f, 48.0f, 36.0f};
  for (int i = 0; i < 4; ++i) {
    AddDecoration(parent, prefix + std::to_string(i), "sparkle", {places[i].x * spread, places[i].y * spread},
                  {sizes[i], sizes[i]});
  }
}

// A popup over its own dim: the holder's first child is the dim, the panel comes second.
GameObject* Holder(GameObject* layer, const std::string& name) {
  GameObject* holder = ui::CreateStretched(name + "Holder", layer);
  // The dim is switched off by itself because the holder stays active. The builders switch their
  // panel off separately, so showing a popup with its dim means turning on both.
  ui::CreateDim(holder, 0.5f)->gameObject()->SetActive(false);
  return holder;
}

engine::Text* Ribbon(GameObject* card, const std::string& text) {
  GameObject* ribbon =
      ui::CreateUIObject("Ribbon", card, ui::kTop, ui::kTop, {0.0f, -10.0f}, {kCardSize.x * 0.8f, 130.0f});
  ui::AddImage(ribbon, Color::White(), RoundBox("ribbon", {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}));
  return Label(ribbon, "title", {0.0f, 4.0f}, {kCardSize.x * 0.8f, 120.0f}, text, 60.0f, Color::White());
}

// ---------------------------------------------------------------- reward panel

engine::Button* ClaimButton(GameObject* card) {
  engine::Button* claim = kit::MenuButton(
      "claimBtn", card, {0.0f, -390.0f}, {520.0f, 160.0f},
      RoundBox("claim", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 520, 170, 70.0f), "CLAIM", {}, 60.0f);
  // The claim button's second child is the ad mark.
  engine::Image* mark =
      ui::CreateImage("adMark", claim->gameObject(), {-175.0f, 2.0f}, kAdMarkSize, Color::White(), Picture("ad_mark"));
  mark->raycastTarget = false;
  return claim;
}

engine::Button* NoThanksButton(GameObject* card) {
  return kit::MenuButton(
      "noThanksBtn", card, {0.0f, -565.0f}, {420.0f, 100.0f},
      RoundBox("no thanks", {0.78f, 0.74f, 0.7f, 1.0f}, {0.62f, 0.58f, 0.54f, 1.0f}, 420, 110, 50.0f), "No, thanks", {},
      44.0f);
}

void BuildRewardPanel(UIController& controller, GameObject* layer) {
  GameObject* holder = Holder(layer, "RewardPanel");
  GameObject* card = ui::CreateUIObject("RewardPanel", holder, ui::kCenter, ui::kCenter, {0.0f, 20.0f}, kCardSize);
  // Painted at a quarter of the card's size, as the other popups are, so the corners match theirs.
  ui::AddImage(card, Color::White(),
               RoundBox("reward card", kit::kCream, {0.98f, 0.88f, 0.72f, 1.0f}, 230, 340, 50.0f));
  auto* panel = card->AddComponent<RewardPanel>();

  AddDecoration(card, "Rays", "light_rays", {0.0f, 230.0f}, kRaysSize, 0.8f);
  AddSparkles(card, "Sparkle", 260.0f);
  // Created after the rays and sparkles so that it draws over them. Unlike those, the pack is made
  // whether or not its picture loads, because the panel keeps a pointer to it and the icon hangs
  // from it.
  engine::Image* pack = ui::CreateImage("pack", card, {0.0f, 0.0f}, kPackSize, Color::White(), Picture("gift_pack"));
  pack->raycastTarget = false;
  // The icon sits on the pack's top edge, so it drops and squashes with the pack.
  GameObject* icon =
      ui::CreateUIObject("rewardIcon", pack->gameObject(), ui::kTop, ui::kTop, {0.0f, 150.0f}, {256.0f, 256.0f});
  panel->rewardIcon = ui::AddImage(icon);
  panel->rewardIcon->raycastTarget = false;
  panel->pack = pack;
  panel->nameTxt = Label(card, "nameTxt", {0.0f, -230.0f}, {820.0f, 110.0f}, "", 64.0f);
  panel->claimBtn = ClaimButton(card);
  panel->noThanksBtn = NoThanksButton(card);
  panel->title = Ribbon(card, "A gift for you!");

  // Only the card goes off, and with it the RewardPanel component it carries; the controller's
  // pointer is how the panel is reached from here on.
  card->SetActive(false);
  controller.rewardPanel = panel;
}

// ---------------------------------------------------------------- unlock popup

engine::UIParticle* GiftBurst(GameObject* panel) {
  GameObject* object =
      ui::CreateUIObject("vfxOpenGift", panel, ui::kCenter, ui::kCenter, {0.0f, 60.0f}, {600.0f, 600.0f});
  auto* burst = object->AddComponent<engine::UIParticle>();
  burst->preset = engine::ParticlePreset::Burst;
  burst->shape = engine::ParticleShape::Star;
  // Looping without playing on awake means the burst stays silent until something starts it, then
  // repeats until it is stopped. Unscaled time keeps it moving even while the game's time scale is
  // zero.
  burst->loop = true;
  burst->playOnAwake = false;
  burst->unscaledTime = true;
  burst->count = 28;
  burst->duration = 0.6f;
  burst->lifetime = 0.9f;
  burst->speed = 3.6f;
  burst->size = 0.34f;
  burst->startColor = kit::kGold;
  burst->otherColor = Color::White();
  return burst;
}

// Nests iconCanvas, iconGo and IconFrame, each inside the one before. The scale sits on the frame,
// so it enlarges the rays, the sparkles and the icon together: the 256-unit icon shows at about
// 410. The name hangs from iconGo instead and keeps its own size. Only iconGo is switched off, so
// turning that one object on reveals the icon and its name together, while iconCanvas is active
// all along.
void BuildRevealedItem(UnlockItemPopup& popup, GameObject* panel) {
  GameObject* layer = ui::CreateStretched("iconCanvas", panel);
  GameObject* item = ui::CreateStretched("iconGo", layer);
  GameObject* frame = ui::CreateUIObject("IconFrame", item, ui::kCenter, ui::kCenter, {0.0f, 60.0f}, kRaysSize);
  frame->transform().SetLocalScale({kRevealScale, kRevealScale, 1.0f});
  AddDecoration(frame, "Rays", "light_rays", {0.0f, 0.0f}, kRaysSize, 0.9f);
  AddSparkles(frame, "Sparkle", 190.0f);
  popup.itemIcon = ui::CreateImage("itemIcon", frame, {0.0f, 0.0f}, {256.0f, 256.0f});
  popup.itemIcon->raycastTarget = false;
  popup.nameItemTxt = Label(item, "nameItemTxt", {0.0f, -380.0f}, {1000.0f, 130.0f}, "", 80.0f, Color::White());
  popup.iconGo = item;
  popup.iconCanvas = layer;
  item->SetActive(false);
}

void BuildUnlockPopup(UIController& controller, GameObject* layer) {
  GameObject* holder = Holder(layer, "UnlockItemPopup");
  GameObject* panel = ui::CreateStretched("UnlockItemPopup", holder);
  auto* popup = panel->AddComponent<UnlockItemPopup>();
  Label(panel, "Title", {0.0f, 450.0f}, {1000.0f, 140.0f}, "New item!", 96.0f, Color::White());
  // The pack, the burst and the icon frame share the centre (0, 60), so the item appears exactly
  // where the pack was. Move all three together.
  popup->giftPack =
      ui::CreateImage("giftPack", panel, {0.0f, 60.0f}, {420.0f, 420.0f}, Color::White(), Picture("gift_pack"))
          ->gameObject();
  popup->vfxOpenGift = GiftBurst(panel);
  BuildRevealedItem(*popup, panel);
  panel->SetActive(false);
  controller.unlockItemPopup = popup;
}

}  // namespace

void BuildRewardPopups(UIController& controller, GameObject* popupLayer) {
  // Later siblings draw over earlier ones, so this order puts the unlock popup above the reward
  // panel.
  BuildRewardPanel(controller, popupLayer);
  BuildUnlockPopup(controller, popupLayer);
}
