/*
 * Probes a web page until one comes back with text, and covers the screen with a notice while the
 * last probe brought none. Start hides the notice and starts CheckInternet, which awaits
 * MakeRequest; that sets haveInternet and the notice together, so the two agree after each probe.
 * Once the loop has ended, it probes again when StartCheckInternet is called.
 */
#include "services/NoInternetCheck.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "foundation/Ultils.h"
#include "platform/OnlineServices.h"

namespace {

// Above every screen of the game, ads included.
constexpr int kNoticeSortingOrder = 30000;
constexpr engine::Color kDimColor{0.0f, 0.0f, 0.0f, 0.8f};
constexpr float kNoticeFontSize = 56.0f;
constexpr engine::Vec2 kNoticeTextSize{900.0f, 600.0f};

void StretchOverParent(engine::GameObject& object) {
  engine::RectTransform& rect = object.transform().rect;
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {0.0f, 0.0f};
  rect.anchoredPosition = {0.0f, 0.0f};
}

}  // namespace

void NoInternetCheck::Start() {
  if (!noInternetPopup) BuildNotice();
  ShowNotice(false);
  StartCheckInternet();
}

void NoInternetCheck::StartCheckInternet() {
  // The loop in progress is replaced, so two loops do not probe side by side.
  if (CStartCheckInternet != 0) StopCoroutine(CStartCheckInternet);
  CStartCheckInternet = StartCoroutine(CheckInternet());
}

engine::Routine NoInternetCheck::CheckInternet() {
  // A first probe that succeeds ends the routine with no wait. If it fails, the second follows at
  // once, and from then on a wait comes after each probe, the successful one included: the notice
  // goes at once, the id is cleared 5 s later.
  co_await MakeRequest();
  while (!haveInternet) {
    co_await MakeRequest();
    co_await engine::WaitForSecondsRealtime{kProbeIntervalSeconds};
  }
  CStartCheckInternet = 0;
}

engine::Routine NoInternetCheck::MakeRequest() {
  platform::WebTaskPtr probe = Ultils::GetHtml(ProbeUrl());
  // The frame keeps the task alive; the condition only points at it.
  co_await engine::WaitUntil{[task = probe.get()] { return task->IsDone(); }};
  lastPage = probe->Result();
  // An empty page counts as no connection, whatever the reason it is empty.
  haveInternet = !lastPage.empty();
  ShowNotice(!haveInternet);
}

std::string NoInternetCheck::ProbeUrl() const {
  if (!probeUrl.empty()) return probeUrl;
  platform::OnlineServices* services = platform::OnlineServices::Current();
  std::string url = services ? services->probeUrl() : std::string();
  // Logged on each probe that finds no address; the empty address is still returned to the caller.
  if (url.empty()) engine::Log::Error("No probe page is configured; the connection counts as missing");
  return url;
}

void NoInternetCheck::BuildNotice() {
  engine::GameObject* popup = engine::GameObject::Create("NoInternetPopup", gameObject());
  popup->transform().isRect = true;
  StretchOverParent(*popup);
  popup->AddComponent<engine::Canvas>()->sortingOrder = kNoticeSortingOrder;

  engine::GameObject* dim = engine::GameObject::Create("Dim", popup);
  dim->transform().isRect = true;
  StretchOverParent(*dim);
  auto* image = dim->AddComponent<engine::Image>();
  image->color = kDimColor;
  image->raycastTarget = true;  // swallows taps meant for the screens below

  engine::GameObject* label = engine::GameObject::Create("Message", popup);
  label->transform().isRect = true;
  label->transform().rect.sizeDelta = kNoticeTextSize;
  auto* text = label->AddComponent<engine::Text>();
  text->text = kNoticeText;
  text->fontSize = kNoticeFontSize;
  text->color = engine::Color::White();

  noInternetPopup = popup;
}

void NoInternetCheck::ShowNotice(bool show) {
  if (noInternetPopup) noInternetPopup->SetActive(show);
}

bool NoInternetCheck::IsNoticeShowing() const { return noInternetPopup && noInternetPopup->activeInHierarchy(); }

void NoInternetCheck::Inspect(engine::Inspector& inspector) {
  Singleton<NoInternetCheck>::Inspect(inspector);
  inspector.Field("haveInternet", haveInternet);
  inspector.Field("showing", IsNoticeShowing());
  inspector.Field("noInternetPopup", noInternetPopup.get());
}
