/*
 * Keeps a small stack of loaded native ads and hands them out. LoadNative has one request under
 * way at a time; OnGetNativeAd pushes the ad that arrives, while OnCompleLoadNativeAd ends the
 * request and schedules the next. PlaceNative waits for a ready ad, takes the top one, gives it to
 * the slot and asks for a refill. The plug-in knows an ad by its id, both for showing and for
 * releasing it.
 */
#include "services/NativeAds.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Transform.h"
#include "platform/NativeAdPlugin.h"
#include "services/NativeAdItem.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Where the slot is on screen, in pixels with the origin bottom left.
engine::Vec2 ScreenPointOf(NativeAdItem& slot) {
  // A rect slot is measured by the layout and needs no camera. Another slot is projected through
  // the main camera, and without one the point is a default Vec2.
  if (slot.transform().isRect) return engine::RectLayout::ScreenRect(*slot.gameObject()).center();
  if (engine::Camera* camera = engine::Camera::main()) return camera->WorldToScreenPoint(slot.transform().position());
  return {};
}

}  // namespace

NativeAds::NativeAds(engine::Component& owner, PolicyReader policy) : owner_(owner), policy_(std::move(policy)) {}

void NativeAds::InitializeNative(const std::string& adUnit) {
  if (!nativeAdPlugin) {
    engine::Log::Error("nativeAdPlugin is still null after initialization!");
    return;
  }
  int screenHeight = static_cast<int>(engine::RectLayout::screenSize().y);
  nativeAdPlugin->Call("initializePlugin", adUnit, screenHeight);
  LoadNative();
}

void NativeAds::LoadNative() {
  // Returns quietly when a request is under way, the stack is full or there is no plug-in, so
  // callers can simply call this whenever a place may have come free.
  if (isLoadingNative || nativeAdDatas.size() >= maxNativeToLoad || !nativeAdPlugin) return;
  if (!Wanted(policy_())) return;
  // Raised before the call, so that an answer arriving during it can clear the flag; the other
  // order would leave it raised with no request under way.
  isLoadingNative = true;
  ++nativeAttempt;
  nativeAdPlugin->Call("loadNativeAd");
}

void NativeAds::OnCompleLoadNativeAd(const std::string& text) {
  // Lower-casing lets "True" count as true. Any other text is treated as a failed load.
  std::string answer = Lower(text);
  if (answer != "true" && answer != "false")
    engine::Log::Errorf("OnCompleLoadNativeAd got \"{}\", read as false", text);
  isLoadingNative = false;
  if (answer == "true") nativeAttempt = 0;
  if (nativeAdDatas.size() >= maxNativeToLoad) return;
  // LoadNative counts the attempt and a success resets it, so the wait grows with each failure in
  // a row up to the cap. With a nativeWaitTime of 5 and a cap of 30, the third failure would wait
  // 15 seconds and the seventh 30, not 35.
  owner_.StartCoroutine(
      ReloadNativeAfter(static_cast<float>(std::min(nativeAttempt * nativeWaitTime, maxNativeWaitSeconds))));
}

engine::Routine NativeAds::ReloadNativeAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // LoadNative tests its conditions again, since another call may have started a request or the
  // stack may have filled during the wait.
  LoadNative();
}

void NativeAds::OnGetNativeAd(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // The id is the plug-in's handle: one that does not fit would wrap round to another ad's.
  int id = 0;
  // The order of the tests matters: contains comes before json["id"], which would add a null
  // member if there were none, and a fraction or a text is refused before decoding.
  if (!json.is_object() || !json.contains("id") || !json["id"].is_number_integer() ||
      jsonfields::DecodeInteger(json["id"], id) != jsonfields::NumberFit::Fits) {
    engine::Log::Errorf("OnGetNativeAd: not a native ad: {}", text);
    return;
  }
  NativeAdData ad;
  // The id has been checked, but another member of the wrong type, such as a text for rating,
  // still throws.
  try {
    ad = json.get<NativeAdData>();
  } catch (const nlohmann::json::exception& error) {
    engine::Log::Errorf("OnGetNativeAd: not a native ad ({}): {}", error.what(), text);
    return;
  }
  if (nativeAdDatas.size() >= maxNativeToLoad) {
    // Nothing asked for it: free it rather than hold more than the stack allows.
    engine::Log::Errorf("OnGetNativeAd: native ad {} arrived with {} already loaded; released", ad.id,
                        nativeAdDatas.size());
    RemoveUsedNative(ad.id);
    return;
  }
  engine::Log::Debug("Native ad loaded: " +
                     nlohmann::json(ad).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  nativeAdDatas.push_back(std::move(ad));
}

void NativeAds::ShowNative(NativeAdItem* slot) {
  if (!slot || !policy_().showNative) return;
  owner_.StartCoroutine(PlaceNative(engine::Ref<NativeAdItem>(slot)));
}

engine::Routine NativeAds::PlaceNative(engine::Ref<NativeAdItem> slot) {
  co_await engine::WaitUntil{[this] { return IsNativeReady(); }};
  NativeAdItem* target = slot.get();
  // Tested after the wait, because the slot may have gone or become inactive meanwhile. It must
  // come before TakeTop, or an ad would leave the stack with no place to be shown.
  if (!target || !target->gameObject()->activeInHierarchy() || !nativeAdPlugin) co_return;
  NativeAdData ad = TakeTop();
  target->ShowNative(ad);
  engine::Vec2 point = ScreenPointOf(*target);
  nativeAdPlugin->Call("showNativeAd", ad.id, point.x, point.y, kNativeLayout);
  // TakeTop has freed a place in the stack, so a replacement is requested.
  LoadNative();
  engine::Vec2 screen = engine::RectLayout::screenSize();
  engine::Log::Debugf("Native ad {} placed on a screen of {} x {}", ad.id, screen.x, screen.y);
}

NativeAdData NativeAds::TakeTop() {
  // Reading the back of an empty container is undefined, so callers must know that an ad is there.
  // The ad that arrived last is handed out first.
  NativeAdData ad = std::move(nativeAdDatas.back());
  nativeAdDatas.pop_back();
  return ad;
}

void NativeAds::RemoveUsedNative(int id) {
  // Only tells the plug-in and leaves the stack alone, so it suits an ad that has been taken off
  // the stack or was not put on it.
  if (nativeAdPlugin) nativeAdPlugin->Call("removeUsedNativeAd", id);
}
