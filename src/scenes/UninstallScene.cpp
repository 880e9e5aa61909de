#include "scenes/UninstallScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "scenes/LongLivedServices.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;

constexpr const char* kGameplayScene = "Gameplay";
constexpr engine::Vec2 kPanelSize{900.0f, 900.0f};
constexpr engine::Vec2 kQuestionPosition{0.0f, 180.0f};
constexpr engine::Vec2 kQuestionSize{800.0f, 400.0f};
constexpr engine::Vec2 kBackPosition{0.0f, -250.0f};
constexpr engine::Vec2 kBackSize{560.0f, 160.0f};

// Back to the game, behind an interstitial when one may be shown.
void OnBackGame() {
  AdsController::Instance()->ShowInterstitial([](bool) {
    FirebaseController::Instance()->TrackEvent("uninstall_back_game");
    engine::SceneManager::LoadScene(kGameplayScene);
  });
}

}  // namespace

void BuildUninstallScene(engine::Scene&) {
  EnsureLongLivedServices();
  GameObject* canvas = ui::CreateCanvas("UninstallCanvas");
  ui::AddImage(ui::CreateStretched("Background", canvas), {0.2f, 0.22f, 0.28f, 1.0f});
  GameObject* panel = ui::CreateUIObject("question", canvas, ui::kCenter, ui::kCenter, {}, kPanelSize);
  ui::AddImage(panel, Color::White());
  ui::CreateText("Question", panel, kQuestionPosition, kQuestionSize, "Do you really want to\nuninstall the game?",
                 64.0f, Color::Black());
  ui::CreateButton("btnNo", panel, kBackPosition, kBackSize, "Back to the game", OnBackGame,
                   {0.98f, 0.7f, 0.25f, 1.0f});
}
