#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// A bag of gold floating over the tower; touching it pays out once.
class CoinBag : public engine::Component {
  ENGINE_COMPONENT(CoinBag, engine::Component)

 public:
  engine::Ref<engine::GameObject> mainBody;
  engine::Ref<engine::GameObject> takenFX;
  bool taken = false;

  // Gold of a bag: more for a practised player deep into a run.
  static int GoldFor(int playedGames, int score);

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine DestroyLater();
};
