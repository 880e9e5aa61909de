/*
 * Shows and hides a panel by scaling it, while a dim image behind it fades along. Show activates
 * the panel, looks up the dim and starts the pop-in; Hide plays the reverse and deactivates both
 * only when the fade has ended. Each first stops the tweens still running, and with showAnim off
 * both switch the panel at once.
 */
#include "ui/BasePanel.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UITweens.h"
#include "ui/UIController.h"

void BasePanel::Show() {
  StopPanelTweens();
  gameObject()->SetActive(true);
  UIController* ui = UIController::Instance();
  // Sampled at each Show, so it tells where the panel was opened from, not where the player is
  // now.
  fromCapyHouse = ui->capyHouseCanvas && ui->capyHouseCanvas->activeSelf();
  if (!showAnim) return;
  FadeInDim();
  PopIn();
}

void BasePanel::FadeInDim() {
  engine::GameObject* parent = gameObject()->parent();
  engine::GameObject* first = parent && parent->childCount() > 0 ? parent->GetChild(0) : nullptr;
  // A panel that is itself the first child has no dim, and neither has one whose first sibling
  // carries no Image.
  dim = first && first != gameObject() ? first->GetComponent<engine::Image>() : nullptr;
  if (!dim) return;
  // Made transparent before it is activated, so a colour left from an earlier show does not flash
  // up.
  dim->color = {0.0f, 0.0f, 0.0f, 0.0f};
  engine::tween::FadeImage(dim.get(), kDimAlpha, kPopInSeconds);
  dim->gameObject()->SetActive(true);
}

void BasePanel::PopIn() {
  engine::Transform& t = transform();
  t.SetLocalScale({0.0f, 0.0f, 0.0f});
  engine::Transform* target = &t;
  // Grows from 0 to 1.1 in 0.2 s, then settles to 1.0 in 0.1 s.
  engine::tween::Scale(t, kPopOvershoot, kPopInSeconds).OnComplete([target] {
    engine::tween::Scale(*target, 1.0f, kSettleSeconds);
  });
}

void BasePanel::Hide() {
  if (!showAnim) {
    gameObject()->SetActive(false);
    return;
  }
  StopPanelTweens();
  engine::Ref<engine::GameObject> panel(gameObject());
  engine::tween::Scale(transform(), 0.0f, kPopOutSeconds);
  // Without a dim there is no fade whose end could switch the panel off, so a delayed call of the
  // same length does it. It is targeted at the panel's object so that StopPanelTweens can cancel
  // it when the panel is shown again.
  if (!dim) {
    // Shown before any dim was found: the panel leaves with its own scale-out.
    engine::tween::DelayedCall(kPopOutSeconds, [panel] {
      if (panel) panel->SetActive(false);
    }).SetTarget(panel.get());
    return;
  }
  engine::Ref<engine::Image> cover = dim;
  engine::tween::FadeImage(dim.get(), 0.0f, kPopOutSeconds).OnComplete([panel, cover] {
    if (panel) panel->SetActive(false);
    if (cover) cover->gameObject()->SetActive(false);
  });
}

void BasePanel::ForceShow() {
  Show();
  // The last sibling is drawn on top of the others.
  gameObject()->SetAsLastSibling();
}

bool BasePanel::IsShowing() const { return gameObject()->activeInHierarchy(); }

// A pop-in that starts while a pop-out is still running must not be switched off by the
// pop-out's end, and the other way round.
void BasePanel::StopPanelTweens() {
  engine::TweenManager& tweens = engine::Engine::Current().tweens();
  tweens.KillTweensOf(gameObject());
  if (dim) tweens.KillTweensOf(static_cast<const engine::Object*>(dim.get()));
}

void BasePanel::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("showing", IsShowing());
  inspector.Field("showAnim", showAnim);
  inspector.Field("fromCapyHouse", fromCapyHouse);
  inspector.Field("scale", transform().localScale().x);
  inspector.Operation("Show", [this] { Show(); });
  inspector.Operation("Hide", [this] { Hide(); });
  inspector.Operation("ForceShow", [this] { ForceShow(); });
}
