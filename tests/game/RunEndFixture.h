#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunFixture.h"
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

// The small run scene with the run-end overlays of the game on a canvas, ads answered by
// the test, and a "Gameplay" scene to reload into that counts its loads.
class RunEndTest : public RunTest {
 protected:
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    RunTest::TearDown();
  }

  void BuildRunEnd(int startingBlocks = 3) {
    rewardedAsks = interstitialAsks = reloads = 0;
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
    popup->showRewarded = [this](FailPopup::AdAnswer answer) {
      ++rewardedAsks;
      pendingRewarded = std::move(answer);
    };
    popup->showInterstitial = [this](FailPopup::AdAnswer answer) {
      ++interstitialAsks;
      answer(interstitialResult);
    };
    StepFrames(1);
  }

  // What the capybara does 2 s after a hit that no shield absorbed.
  void Lose() {
    controller->started = false;
    controller->OnLosing();
  }

  void AnswerRewarded(bool done) {
    ASSERT_TRUE(pendingRewarded) << "no rewarded ad was asked for";
    FailPopup::AdAnswer answer = std::move(pendingRewarded);
    pendingRewarded = nullptr;
    answer(done);
  }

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
  FailPopup::AdAnswer pendingRewarded;
  bool interstitialResult = false;
  int rewardedAsks = 0;
  int interstitialAsks = 0;
  int reloads = 0;
};
