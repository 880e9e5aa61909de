/*
 * Creates the director first, then the world of a tower, a capybara and hopping blocks, and last a
 * canvas with two buttons. The parts are tied together by object names: the buttons look up
 * "Capybara" when pressed, and the director's show looks up "Tofu 2". Renaming an object here
 * therefore quietly stops whatever searches for it.
 */
#include "scenes/DemoScene.h"

#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "scenes/DemoDirector.h"
#include "scenes/DemoHopper.h"
#include "scenes/InterfaceKit.h"
#include "scenes/RunTuning.h"

namespace {

using kit::AddWorldFigure;
using run_tuning::kStep;  // the run's block step: the demo's tower looks like the game's

constexpr float kTowerBottom = -3.2f;  // world y of the lowest block
constexpr std::array<const char*, 4> kTowerSkins{"tofu_13", "tofu_5", "tofu_16", "tofu_2"};
constexpr std::array<const char*, 4> kCapybaraSkins{"cat_1", "cat_12", "cat_27", "cat_33"};

void BuildWorld() {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 4.8f;

  auto* background = engine::GameObject::Create("Background")->AddComponent<engine::SpriteRenderer>();
  background->sprite = engine::Sprite::Load("Themes/500");
  background->sortingOrder = -100;

  engine::GameObject* tower = engine::GameObject::Create("Tower");
  for (std::size_t index = 0; index < kTowerSkins.size(); ++index) {
    engine::GameObject* block = engine::GameObject::Create("Block " + std::to_string(index + 1), tower);
    // Blocks stack upwards from index 0. With a step of 0.7 their heights are -3.2, -2.5, -1.8 and
    // -1.1.
    block->transform().SetLocalPosition({0.0f, kTowerBottom + kStep * static_cast<float>(index)});
    AddWorldFigure(block, "tofu", kTowerSkins[index], "idle", static_cast<int>(index));
  }
  engine::GameObject* capybara = engine::GameObject::Create("Capybara", tower);
  // With four blocks this is 3.5 steps above the lowest one, half a step over the top block's own
  // position, so the capybara stands on it. It follows the number of skins.
  capybara->transform().SetLocalPosition({0.0f, kTowerBottom + kStep * (kTowerSkins.size() - 0.5f)});
  AddWorldFigure(capybara, "capybara", kCapybaraSkins[0], "main", 10);
  // The accessory and the tool are children of the capybara, so they move with it and the jump
  // button finds them along with the body.
  AddWorldFigure(engine::GameObject::Create("Accessory", capybara), "accessory", "302", "main", 12);
  AddWorldFigure(engine::GameObject::Create("Tool", capybara), "tool", "1002", "main", 13);

  auto* sparkle = engine::GameObject::Create("Sparkle", capybara)->AddComponent<engine::ParticleSystem>();
  sparkle->preset = engine::ParticlePreset::Sparkle;
  sparkle->loop = true;
  sparkle->sortingOrder = 20;

  // Different intervals keep the three from hopping in unison.
  const std::array<float, 3> intervals{0.4f, 0.5f, 0.6f};
  for (std::size_t index = 0; index < intervals.size(); ++index) {
    engine::GameObject* hopper = engine::GameObject::Create("Tofu " + std::to_string(index + 1));
    // Centres the row on zero, at x = -1.6, 0 and 1.6.
    hopper->transform().SetPosition({static_cast<float>(index) * 1.6f - 1.6f, 2.4f, 0.0f});
    hopper->transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    hopper->AddComponent<DemoHopper>()->hopInterval = intervals[index];
    // Starts at the second tower skin, and the remainder keeps the index in range if more hoppers
    // are added.
    AddWorldFigure(hopper, "tofu", kTowerSkins[(index + 1) % kTowerSkins.size()], "idle", 30);
  }
}

// Two buttons: one makes the capybara jump, the other changes its skin.
void BuildInterface() {
  engine::GameObject* canvas = engine::ui::CreateCanvas("Canvas", 10);
  engine::ui::CreateText("Title", canvas, {0.0f, 800.0f}, {1000.0f, 160.0f},
                         "<b>Capybara</b> <color=#F2A541>Tofu</color> Tower", 72.0f, engine::Color::White());

  int skinIndex = 0;
  engine::ui::CreateButton("JumpButton", canvas, {-230.0f, -780.0f}, {400.0f, 150.0f}, "Jump", [] {
    engine::GameObject* capybara = engine::Engine::Current().FindObjectByName("Capybara");
    if (!capybara) return;
    // Each layer plays the same jump, so what the capybara wears and holds stays in step with its
    // body. The looping "main" is queued behind it, as the jump plays once.
    for (auto* layer : capybara->GetComponentsInChildren<engine::SkeletonAnimation>()) {
      layer->SetAnimation(0, "jump", false);
      layer->AddAnimation(0, "main", true, 0.0f);
    }
  });
  // The lambda owns a copy of skinIndex, which lives on after this function returns, and mutable
  // lets it count. The first press shows "cat_12", and the fourth wraps round to "cat_1".
  engine::ui::CreateButton("SkinButton", canvas, {230.0f, -780.0f}, {400.0f, 150.0f}, "Skin", [skinIndex]() mutable {
    engine::GameObject* capybara = engine::Engine::Current().FindObjectByName("Capybara");
    if (!capybara) return;
    skinIndex = (skinIndex + 1) % static_cast<int>(kCapybaraSkins.size());
    capybara->GetComponent<engine::SkeletonAnimation>()->SetSkin(kCapybaraSkins[static_cast<std::size_t>(skinIndex)]);
  });
}

}  // namespace

void BuildDemoScene(engine::Scene&) {
  engine::GameObject::Create("Director")->AddComponent<DemoDirector>();
  BuildWorld();
  BuildInterface();
}
