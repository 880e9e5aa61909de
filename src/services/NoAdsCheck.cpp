/*
 * Shows a notice over the screen and hides it again after a fixed real-time delay. The notice
 * object comes from the scene or is built in code when missing, and showing_ holds the id of the
 * pending hide, 0 when there is none.
 */
#include "services/NoAdsCheck.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"

void NoAdsCheck::Awake() {
  Singleton<NoAdsCheck>::Awake();
  if (!text) BuildNotice();
  text->SetActive(false);
}

void NoAdsCheck::BuildNotice() {
  engine::GameObject* canvas = engine::GameObject::Create("NoAdsCanvas", gameObject());
  canvas->transform().isRect = true;
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

  engine::GameObject* notice = engine::GameObject::Create("text", canvas);
  notice->transform().isRect = true;
  auto& rect = notice->transform().rect;
  rect.anchorMin = {0.5f, 0.5f};
  rect.anchorMax = {0.5f, 0.5f};
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = {900.0f, 220.0f};
  auto* backdrop = notice->AddComponent<engine::Image>();
  backdrop->color = {0.0f, 0.0f, 0.0f, 0.75f};
  backdrop->raycastTarget = false;

  engine::GameObject* line = engine::GameObject::Create("Label", notice);
  line->transform().isRect = true;
  line->transform().rect.anchorMin = {0.0f, 0.0f};
  line->transform().rect.anchorMax = {1.0f, 1.0f};
  line->transform().rect.sizeDelta = {0.0f, 0.0f};
  auto* label = line->AddComponent<engine::Text>();
  label->text = kNoticeText;
  label->fontSize = 48.0f;
  label->color = engine::Color::White();
  label->raycastTarget = false;
  text = notice;
}

void NoAdsCheck::Show() {
  // Stopping the earlier hide keeps it from cutting the new notice short: a second call 0.6 s
  // after the first leaves the notice up until 1.6 s, not 1.0 s.
  if (showing_ != 0) StopCoroutine(showing_);
  showing_ = 0;
  if (!text) BuildNotice();
  text->SetActive(true);
  showing_ = StartCoroutine(HideLater());
}

engine::Routine NoAdsCheck::HideLater() {
  co_await engine::WaitForSecondsRealtime{kShowSeconds};
  if (text) text->SetActive(false);
  // Back to 0, so the next Show does not stop a coroutine that has already ended.
  showing_ = 0;
}

bool NoAdsCheck::IsShowing() const { return text && text->activeSelf(); }

void NoAdsCheck::Inspect(engine::Inspector& inspector) {
  Singleton<NoAdsCheck>::Inspect(inspector);
  inspector.Field("showing", IsShowing());
}
