/*
 * Awake registers one completion listener that switches the object off after "take", and OnEnable
 * starts that animation again, so each activation replays it.
 */
#include "run/CoinFX.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SkeletonGraphic.h"

void CoinFX::Awake() {
  if (!anim) anim = gameObject()->GetComponentInChildren<engine::SkeletonGraphic>(true);
  if (!anim) return;
  engine::Ref<CoinFX> self(this);
  anim->AddCompleteListener([self](const std::string& name) {
    if (self && name == "take") self->gameObject()->SetActive(false);
  });
}

void CoinFX::OnEnable() {
  if (anim) anim->SetAnimation(0, "take", false);
}
