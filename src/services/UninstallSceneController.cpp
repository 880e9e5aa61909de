/*
 * Runs a two-page scene: a question page, then a reason page. Awake wires the buttons and shows
 * the question; "yes" leads through an interstitial to the second page, while "no", cancel and the
 * back key share one way out, an interstitial followed by the gameplay scene. The opening is
 * reported separately by a coroutine that first waits for the ads to be ready.
 */
#include "services/UninstallSceneController.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Scene.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "services/ShortcutManager.h"

namespace {

void Track(const char* name) {
  if (FirebaseController* firebase = FirebaseController::Existing()) firebase->TrackEvent(name);
}

}  // namespace

void UninstallSceneController::Awake() {
  engine::Ref<UninstallSceneController> self(this);
  // The listeners hold a Ref and test it before use, so a press does nothing once the component is
  // gone.
  if (btnYes)
    btnYes->onClick.AddListener([self] {
      if (self) self->OnYes();
    });
  if (btnNo)
    btnNo->onClick.AddListener([self] {
      if (self) self->OnBackGame();
    });
  if (btnCancel)
    btnCancel->onClick.AddListener([self] {
      if (self) self->OnBackGame();
    });
  if (btnUninstall) btnUninstall->onClick.AddListener([] { ShortcutManager::OpenSettings(); });
  // Sets both pages, whatever active states the scene was laid out with.
  ShowPage(true);
}

void UninstallSceneController::Start() { StartCoroutine(ReportOpening()); }

engine::Routine UninstallSceneController::ReportOpening() {
  // Checked again until the ads are initialized; until then opened_ stays false and no event is
  // sent.
  co_await engine::WaitUntil{[] { return AdsController::Instance()->IsInitialized(); }};
  opened_ = true;
  Track("open_uninstall_scene");
}

void UninstallSceneController::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::Back)) OnBackGame();
}

void UninstallSceneController::ShowPage(bool questionPage) {
  if (question) question->SetActive(questionPage);
  if (reason) reason->SetActive(!questionPage);
}

// Whatever the interstitial's answer, the reason page comes.
void UninstallSceneController::OnYes() {
  engine::Ref<UninstallSceneController> self(this);
  AdsController::Instance()->ShowInterstitial([self](bool) {
    if (self) self->ShowPage(false);
  });
}

void UninstallSceneController::OnBackGame() {
  if (leaving_) return;
  // Set before the ad is asked for, because the scene changes only in the ad's callback and
  // further presses can arrive until then. It is never reset here.
  leaving_ = true;
  // The callback captures nothing from the component and ignores the ad's result, so the game
  // loads whether or not an ad was shown.
  AdsController::Instance()->ShowInterstitial([](bool) {
    Track("uninstall_back_game");
    engine::SceneManager::LoadScene(kGameplayScene);
  });
}

void UninstallSceneController::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("questionShown", question && question->activeSelf());
  inspector.Field("reasonShown", reason && reason->activeSelf());
  inspector.Field("opened", opened_);
  inspector.Field("leaving", leaving_);
  inspector.Operation("OnBackGame", [this] { OnBackGame(); });
}
