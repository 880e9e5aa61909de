#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rect.h"

namespace engine {
class Transform;
}

// Fits a screen layer between the top of the phone's safe area and the top of the banner,
// once the banner has been shown. Only the vertical anchors are moved.
class SafeArea : public engine::Component {
  ENGINE_COMPONENT(SafeArea, engine::Component)

 public:
  enum class ScreenOrientation { AutoRotation = 0, Portrait = 1, LandscapeLeft = 2 };

  engine::Transform* panel = nullptr;
  engine::Rect lastSafeArea;
  engine::Rect lastOffsetArea;
  ScreenOrientation lastScreenOrientation = ScreenOrientation::AutoRotation;
  // The banner is a num-th of the screen width high.
  float num = 6.0f;

  void Refresh();
  void ApplyBannerArea();
  void ApplySafeArea(const engine::Rect& area);

  void OnEnable() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // The desktop window has no cut-outs and never turns: the safe area is the whole screen.
  static engine::Rect ScreenSafeArea();
  static ScreenOrientation CurrentOrientation() { return ScreenOrientation::Portrait; }
};
