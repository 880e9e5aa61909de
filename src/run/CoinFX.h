#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SkeletonGraphic;
}

// The gold pickup animation: plays "take" once whenever it is shown, then hides itself.
class CoinFX : public engine::Component {
  ENGINE_COMPONENT(CoinFX, engine::Component)

 public:
  engine::Ref<engine::SkeletonGraphic> anim;

  void Awake() override;
  void OnEnable() override;
};
