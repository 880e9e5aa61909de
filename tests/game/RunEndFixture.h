#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunFixture.h"
#include "SimulatedAds.h"
#include "engine/Button.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UIBuild.h"
#include "run/FailPopup.h"
#include "run/PauseGame.h"
#include "run/WinPanel.h"
#include "scenes/RunEndInterface.h"
#include "ui/RewardPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"

// Remembers the item it was shown with instead of offering it.
class RecordingRewardPanel : public RewardPanel {
  ENGINE_COMPONENT(RecordingRewardPanel, RewardPanel)

 public:
  using RewardPanel::Show;
  void Show(const ItemData& itemData) override {
    shownItems.push_back(itemData);
    RewardPanel::Show(itemData);
  }
  std::vector<ItemData> shownItems;
};

// The small run scene with the run-end overlays of the game on a canvas, the game's ads over
// the simulated ad network, and a "Gameplay" scene to reload into that counts its loads.
// Loads always fill: the popups' ads are there when asked for.
class RunEndTest : public RunTest {
 protected:
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    adSim.reset();
    RunTest::TearDown();
  }

  void BuildRunEnd(int startingBlocks = 3) {
    reloads = 0;
    adSim = std::make_unique<SimulatedAds>();
    BuildRun(startingBlocks);
    engine::Engine& engine = engine::Engine::Current();
    engine::DontDestroyOnLoad(data->gameObject());
    engine.RegisterScene("Gameplay", [this](engine::Scene&) { ++reloads; });
    engine.BeginBuild();
    canvas = engine::ui::CreateCanvas("Canvas");
    ui = canvas->AddComponent<UIController>();
    BuildRunEndInterface(canvas, *ui);
    engine::GameObject* cover = engine::ui::CreateStretched("TransitionPanel", engine::ui::CreateCanvas("Cover", 30));
    auto* transition = cover->AddComponent<TransitionPanel>();
    transition->mainCanvas = canvas;
    cover->SetActive(false);
    ui->transitionPanel = transition;
    engine.EndBuild();
    popup = static_cast<FailPopup*>(ui->failPopup.get());
    // The rules are checked, not the shared pop-out animation: panels hide at once.
    popup->showAnim = false;
    if (ui->winPanel) ui->winPanel->showAnim = false;
    StepFrames(1);
  }

  // What the capybara does 2 s after a hit that no shield absorbed.
  void Lose() {
    controller->started = false;
    controller->OnLosing();
  }

  // The player closes the rewarded ad on screen, watched to its reward when done.
  void AnswerRewarded(bool done) {
    ASSERT_TRUE(SimulatedAds::Covering()) << "no rewarded ad was asked for";
    adSim->CloseAd(done);
  }
  int RewardedAsks() const { return adSim->Asked(platform::AdFormat::Rewarded); }
  int InterstitialAsks() const { return adSim->Asked(platform::AdFormat::Interstitial); }

  bool Shown(const engine::Ref<engine::Button>& button) const {
    return button && button->gameObject()->activeInHierarchy();
  }

  static ItemData Item(int id, const std::string& name) {
    ItemData item;
    item.id = id;
    item.name = name;
    return item;
  }

  std::string ActiveScene() const { return engine::Engine::Current().activeScene().name(); }

  // A field of the stored record, or nullopt while nothing readable is stored.
  static std::optional<int> StoredField(const std::string& field) {
    auto json = nlohmann::json::parse(engine::KeyValueStore::GetString(DataManager::kPlayerDataKey), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains(field)) return std::nullopt;
    return json[field].get<int>();
  }

  engine::GameObject* canvas = nullptr;
  UIController* ui = nullptr;
  FailPopup* popup = nullptr;
  std::unique_ptr<SimulatedAds> adSim;
  int reloads = 0;
};
