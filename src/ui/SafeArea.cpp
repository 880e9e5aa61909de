/*
 * Keeps a layer's vertical anchors in step with the banner. Refresh runs on enable and on each
 * Update: it works out the banner offset, adds it to the whole-screen rectangle and passes the
 * result to ApplySafeArea if it differs from the last one applied.
 */
#include "ui/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/Transform.h"
#include "services/AdsController.h"

void SafeArea::OnEnable() {
  panel = &transform();
  Refresh();
}

void SafeArea::Update() { Refresh(); }

engine::Rect SafeArea::ScreenSafeArea() {
  engine::Vec2 screen = engine::RectLayout::screenSize();
  return {0.0f, 0.0f, screen.x, screen.y};
}

void SafeArea::ApplyBannerArea() {
  AdsController* ads = AdsController::Instance();
  if (ads->IsBannerShown()) {
    // On a 1080 by 1920 screen with num at 6 the banner is 180 high: the area starts at 180 and is
    // 1740 high, so anchorMin.y becomes 0.09375 and anchorMax.y stays 1.
    float banner = engine::RectLayout::screenSize().x / num;
    lastOffsetArea = {0.0f, banner, 0.0f, -banner};
  } else {
    lastOffsetArea = {};
  }
}

void SafeArea::Refresh() {
  ApplyBannerArea();
  engine::Rect safe = ScreenSafeArea();
  engine::Rect target{safe.x + lastOffsetArea.x, safe.y + lastOffsetArea.y, safe.width + lastOffsetArea.width,
                      safe.height + lastOffsetArea.height};
  if (target == lastSafeArea && CurrentOrientation() == lastScreenOrientation) return;
  ApplySafeArea(target);
}

void SafeArea::ApplySafeArea(const engine::Rect& area) {
  lastSafeArea = area;
  lastScreenOrientation = CurrentOrientation();
  float height = engine::RectLayout::screenSize().y;
  if (!panel || height <= 0.0f) return;
  panel->rect.anchorMin.y = area.y / height;
  panel->rect.anchorMax.y = (area.y + area.height) / height;
}

void SafeArea::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("anchorMinY", panel ? panel->rect.anchorMin.y : 0.0f);
  inspector.Field("anchorMaxY", panel ? panel->rect.anchorMax.y : 0.0f);
  inspector.Field("num", num);
}
