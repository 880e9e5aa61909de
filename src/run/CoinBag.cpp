/*
 * Pays out the gold of a bag on its first contact and then clears the bag away. The contact swaps
 * the body for the pickup effect, adds the gold to the player's record and removes the colliders,
 * while a coroutine keeps the object alive for 5 s to leave the effect time.
 */
#include "run/CoinBag.h"

#include "data/DataManager.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"
#include "run/Effects.h"
#include "run/GameController.h"

namespace {
constexpr float kRemoveAfterSeconds = 5.0f;
}

// Both limits must be met: 11 games with a score of 51 give 10, with 50 they give 5.
int CoinBag::GoldFor(int playedGames, int score) { return playedGames >= 11 && score >= 51 ? 10 : 5; }

void CoinBag::Start() { effects::ShowAndPlay(mainBody.get()); }

void CoinBag::OnTriggerEnter2D(engine::Collider2D&) {
  if (taken) return;
  taken = true;
  effects::PlaySound(SoundController::CLAIM_COIN);
  effects::Hide(mainBody.get());
  effects::ShowAndPlay(takenFX.get());
  DataManager* data = DataManager::Instance();
  GameController* controller = GameController::Instance.get();
  // Without a controller the score counts as 0, which gives the smaller amount.
  int score = controller ? controller->score : 0;
  data->SetGold(data->Gold() + GoldFor(data->playerData.playedGames, score));
  for (engine::Collider2D* collider : gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) {
    engine::Destroy(collider);
  }
  StartCoroutine(DestroyLater());
}

engine::Routine CoinBag::DestroyLater() {
  co_await engine::WaitForSeconds{kRemoveAfterSeconds};
  engine::Destroy(gameObject());
}

void CoinBag::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("taken", taken);
}
