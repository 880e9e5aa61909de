#pragma once

#include "engine/Component.h"

namespace engine {

// Sizes its object to what its content asks for (its layout group's or its label's
// size), so scroll content grows with its rows. The anchors stay; the size is set around
// the pivot.
class ContentSizeFitter : public Component {
  ENGINE_COMPONENT(ContentSizeFitter, Component)

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Apply();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Inspect(Inspector& inspector) override;

 private:
  void ApplyAxis(int axis);
};

}  // namespace engine
