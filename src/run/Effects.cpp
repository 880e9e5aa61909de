/*
 * Helpers that let run code show, hide and sound effects without checking first whether the scene
 * has them.
 */
#include "run/Effects.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/UIParticle.h"
#include "foundation/SoundController.h"

namespace effects {

void ShowAndPlay(engine::GameObject* effect) {
  if (!effect) return;
  // Switched on before the particles are played, so that they start on an active object.
  effect->SetActive(true);
  for (engine::ParticleSystem* particles : effect->GetComponentsInChildren<engine::ParticleSystem>()) particles->Play();
  for (engine::UIParticle* particles : effect->GetComponentsInChildren<engine::UIParticle>()) particles->Play();
}

void Hide(engine::GameObject* effect) {
  if (effect) effect->SetActive(false);
}

// Looks at the object's own switch only: an effect under an inactive parent still counts as
// showing.
bool IsShowing(const engine::GameObject* effect) { return effect && effect->activeSelf(); }

void PlaySound(std::string_view clip) {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(clip);
}

}  // namespace effects
