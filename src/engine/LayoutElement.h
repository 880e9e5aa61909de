#pragma once

#include "engine/Component.h"

namespace engine {

// Overrides the sizes a layout group reads from an object; a negative value leaves the
// object's own (its layout group's, its label's, or its current size) in place.
class LayoutElement : public Component {
  ENGINE_COMPONENT(LayoutElement, Component)

 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  void Inspect(Inspector& inspector) override;
};

}  // namespace engine
