/*
 * Shows a short notice whose heading and text are picked by a numeric reason. Show wires the close
 * button if needed, opens the base panel, fills in the message and holds the close button back
 * until the opening has had time to play.
 */
#include "house/NotAvailablePanel.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {

struct Message {
  const char* header;
  const char* description;
};

Message MessageFor(int type) {
  switch (type) {
    case NotAvailablePanel::kOutOfIceCream:
      return {"Out of Ice Cream", "You do not have enough Ice Cream to make this purchase"};
    case NotAvailablePanel::kOutOfGold:
      return {"Out of Gold", "You do not have enough Gold to make this purchase"};
    case NotAvailablePanel::kNoRent:
      return {"No rent to collect", "There's nothing to collect at the moment"};
    // Any number without its own case gets this general message, so Show accepts every int.
    default:
      return {"Not Available", "This section is unavailable at the moment"};
  }
}

}  // namespace

void NotAvailablePanel::Awake() {
  if (listening_) return;
  listening_ = true;
  backButton = closeButton;
  if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
}

void NotAvailablePanel::Show(int type) {
  // Show may come before the engine has called Awake; the listening_ guard makes the extra call
  // harmless.
  Awake();
  BasePanel::Show();
  type_ = type;
  Message message = MessageFor(type);
  if (header) header->text = message.header;
  if (description) description->text = message.description;
  if (!closeButton) return;
  closeButton->gameObject()->SetActive(false);
  engine::Ref<engine::GameObject> close(closeButton->gameObject());
  // The button returns after kPopInSeconds plus kSettleSeconds. The callback holds a Ref and
  // checks it, as the button may be gone by then.
  engine::tween::DelayedCall(kPopInSeconds + kSettleSeconds, [close] {
    if (close) close->SetActive(true);
  }).SetTarget(gameObject());
}

void NotAvailablePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("type", type_);
  inspector.Field("closeShown", closeButton && closeButton->gameObject()->activeSelf());
  inspector.Field("header", header ? header->text : std::string());
  inspector.Field("description", description ? description->text : std::string());
}
