#pragma once

#include <string>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
class Inspector;
}  // namespace engine

// Keeps the game from being entered offline: probes a web page at start and shows a
// blocking notice until a probe brings back a page.
class NoInternetCheck : public Singleton<NoInternetCheck> {
  ENGINE_COMPONENT(NoInternetCheck, Singleton<NoInternetCheck>)

 public:
  static constexpr float kProbeIntervalSeconds = 5.0f;
  static constexpr const char* kNoticeText =
      "No internet connection\n\nPlease check your\nnetwork settings.\nThe game will continue\nonce you are back "
      "online.";

  // The notice; built in code at start when the scene gives none.
  engine::Ref<engine::GameObject> noInternetPopup;
  bool haveInternet = false;
  engine::CoroutineId CStartCheckInternet = 0;
  // The probe page; empty means the online services' probe page.
  std::string probeUrl;
  // The text of the last completed probe.
  std::string lastPage;

  void StartCheckInternet();
  // One probe; when it completes, haveInternet and the notice follow its result.
  engine::Routine MakeRequest();

  bool IsNoticeShowing() const;

  void Start() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine CheckInternet();
  std::string ProbeUrl() const;
  void BuildNotice();
  void ShowNotice(bool show);
};
