#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class TabBtn;

// The tabs of the skin shop: one of them is selected at a time.
class TabGroup : public engine::Component {
  ENGINE_COMPONENT(TabGroup, engine::Component)

 public:
  std::vector<engine::Ref<TabBtn>> tabs;
  engine::Ref<TabBtn> tabSelected;

  void OnTabSelected(TabBtn* btn);

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
