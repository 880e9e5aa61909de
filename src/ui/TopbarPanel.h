#pragma once

#include "engine/Object.h"
#include "engine/Subscription.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The bar at the top of the main screen with the gold counter.
class TopbarPanel : public BasePanel {
  ENGINE_COMPONENT(TopbarPanel, BasePanel)

 public:
  engine::Ref<engine::Button> goldBtn;
  engine::Ref<engine::Text> goldTxt;

  void OnGoldChange();
  engine::Text* GetGoldTxt() const { return goldTxt.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Subscription goldListener_;
};
