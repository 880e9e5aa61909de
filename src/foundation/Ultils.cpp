/*
 * Gathers stateless helpers for button tweens, time text, the store link, skeleton animation and
 * page downloads. The button effects chain tweens through their completion callbacks, so they
 * return at once and finish later. Showing, hiding and pulsing all drive the same transform scale,
 * which is why the first two set a known scale before they start.
 */
#include "foundation/Ultils.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SkeletonAnimationApi.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "platform/AppInfo.h"

namespace {

constexpr float kPopScale = 1.2f;
constexpr float kPopDuration = 0.2f;
constexpr float kSettleDuration = 0.1f;
constexpr float kPulseScale = 0.9f;
constexpr float kPulseDuration = 1.0f;

void SetUniformScale(engine::Transform& t, float scale) { t.SetLocalScale({scale, scale, scale}); }

}  // namespace

void Ultils::ShowBtn(engine::Transform& t) {
  t.gameObject().SetActive(true);
  SetUniformScale(t, 0.0f);
  engine::Transform* target = &t;
  // A tween dies with its object, so the completion only runs while t is alive.
  engine::tween::Scale(t, kPopScale, kPopDuration).OnComplete([target] {
    engine::tween::Scale(*target, 1.0f, kSettleDuration);
  });
}

void Ultils::HideBtn(engine::Transform& t, std::function<void()> done) {
  SetUniformScale(t, 1.0f);
  engine::Transform* target = &t;
  engine::tween::Scale(t, kPopScale, kPopDuration).OnComplete([target, done = std::move(done)]() mutable {
    engine::tween::Scale(*target, 0.0f, kSettleDuration).OnComplete([target, done = std::move(done)] {
      // The Ref is taken before done runs, and checked after it, because done may destroy the
      // object that is about to be hidden.
      engine::Ref<engine::GameObject> object(&target->gameObject());
      if (done) done();
      if (object) object->SetActive(false);
    });
  });
}

void Ultils::ReadyBtn(engine::GameObject* button, const std::function<bool()>& interactable) {
  if (!button) return;
  engine::Transform& t = button->transform();
  // An empty function counts as not available, so the button is brought to rest.
  if (interactable && interactable()) {
    engine::tween::Scale(t, kPulseScale, kPulseDuration).SetLoops(-1, engine::LoopType::Yoyo);
    return;
  }
  engine::Engine::Current().tweens().KillTweensOf(t);
  SetUniformScale(t, 1.0f);
}

std::string Ultils::FormatNumberTime(int value) {
  if (value > 9) return std::to_string(value);
  return "0" + std::to_string(value);
}

std::string Ultils::GetUrlGameOnStore() { return "market://details?id=" + platform::AppInfo::PackageIdentifier(); }

void Ultils::SetAnimation(engine::SkeletonAnimationApi* skeleton, const std::string& name, bool loop, bool clearTracks,
                          bool resetBones) {
  if (!skeleton) return;
  // Clearing and resetting come before the new animation is set; clearing the tracks afterwards
  // would drop it again.
  if (clearTracks) skeleton->ClearTracks();
  if (resetBones) skeleton->SetToSetupPose();
  skeleton->SetAnimation(0, name, loop);
}

platform::WebTaskPtr Ultils::GetHtml(const std::string& link) { return platform::WebRequest::GetText(link); }
