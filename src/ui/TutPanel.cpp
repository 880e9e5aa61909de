/*
 * Shows the hold gesture once and pauses the background music, then waits in Update for a press in
 * a later frame to hide itself.
 */
#include "ui/TutPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Time.h"
#include "foundation/SoundController.h"

// The search includes inactive children, so the hand is found even while switched off.
void TutPanel::Awake() { anim = gameObject()->GetComponentInChildren<engine::SkeletonGraphic>(true); }

void TutPanel::Show() {
  BasePanel::Show();
  shownFrame_ = engine::Time::frameCount();
  if (SoundController* sound = SoundController::Instance()) sound->PauseBGM();
  if (anim) anim->SetAnimation(0, "hold", false);
}

void TutPanel::Update() {
  if (engine::Time::frameCount() == shownFrame_) return;
  if (engine::Input::GetMouseButtonDown(0)) Hide();
}

void TutPanel::Inspect(engine::Inspector& inspector) { BasePanel::Inspect(inspector); }
