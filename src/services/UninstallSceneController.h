#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Inspector;
}  // namespace engine

// The "Uninstall" scene that the uninstall shortcut opens: first the question whether the
// player really wants to leave, then the page that leads to the system's settings page of
// the app. Both ways back return to the game.
class UninstallSceneController : public engine::Component {
  ENGINE_COMPONENT(UninstallSceneController, engine::Component)

 public:
  static constexpr const char* kGameplayScene = "Gameplay";

  engine::Ref<engine::GameObject> question;
  engine::Ref<engine::Button> btnYes;
  engine::Ref<engine::Button> btnNo;
  engine::Ref<engine::GameObject> reason;
  engine::Ref<engine::Button> btnCancel;
  engine::Ref<engine::Button> btnUninstall;

  void OnBackGame();
  void OnYes();

  void Awake() override;
  void Start() override;
  // The back key answers "no" on either page.
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  engine::Routine ReportOpening();
  void ShowPage(bool questionPage);

  // Set once the way back has begun, so a second press does not load the game twice.
  bool leaving_ = false;
  bool opened_ = false;
};
