// One frame of a busy screen at 540 × 960 with the software renderer, headless: 150 world
// sprites and 300 UI elements (images, some with pictures, some translucent, and labels).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

namespace {

constexpr int kSprites = 150;
constexpr int kPanels = 30;
constexpr int kImagesPerPanel = 8;  // plus the panel itself and one label: 10 elements

// Paint asks the lambda for the colour of each of the 64 × 64 pixels. The centre is at 31.5,
// midway between pixels 0 and 63, and alpha is 1 within 30 pixels of it and 0 beyond: pixel (31,
// 31) is 0.7 away and opaque, corner (0, 0) is 44.5 away and clear.
engine::Sprite MakeRoundIcon() {
  return engine::Sprite::Paint("icon", 64, 64, [](int x, int y) {
    float dx = static_cast<float>(x) - 31.5f;
    float dy = static_cast<float>(y) - 31.5f;
    float inside = std::sqrt(dx * dx + dy * dy) < 30.0f ? 1.0f : 0.0f;
    return engine::Color{1.0f, 0.8f, 0.3f, inside};
  });
}

void BuildWorld(const engine::Sprite& block, const engine::Sprite& icon) {
  auto* camera = engine::GameObject::Create("Main Camera");
  camera->AddComponent<engine::Camera>()->orthographicSize = 4.8f;
  for (int index = 0; index < kSprites; ++index) {
    auto* object = engine::GameObject::Create("Sprite" + std::to_string(index));
    // Ten columns by fifteen rows, filled row by row: index 37 is column 7, row 3, at x = 1.0, y =
    // -2.7.
    object->transform().SetPosition(
        {static_cast<float>(index % 10) * 0.5f - 2.5f, static_cast<float>(index / 10) * 0.6f - 4.5f, 0.0f});
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    // Every third sprite is the icon, so 50 icons stand among 100 blocks.
    bool isBlock = index % 3 != 0;
    sprite->sprite = isBlock ? block : icon;
    sprite->sortingOrder = index % 5;
    // Only the presence of ROT counts, so even ROT=0 tilts the 22 sprites whose index divides by
    // 7.
    if (getenv("ROT") && index % 7 == 0) object->transform().SetLocalRotation(15.0f);
  }
}

void BuildInterface(const engine::Sprite& icon) {
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->transform().isRect = true;
  canvas->transform().rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  for (int panelIndex = 0; panelIndex < kPanels; ++panelIndex) {
    auto* panel = engine::GameObject::Create("Panel" + std::to_string(panelIndex), canvas);
    panel->transform().isRect = true;
    // Three columns by ten rows; panel 4 lands at x = 0, y = -640. The steps of 340 and 180 exceed
    // the panel size by 20, which leaves a gap between neighbours.
    panel->transform().rect.anchoredPosition = {static_cast<float>(panelIndex % 3) * 340.0f - 340.0f,
                                                static_cast<float>(panelIndex / 3) * 180.0f - 820.0f};
    panel->transform().rect.sizeDelta = {320.0f, 160.0f};
    panel->AddComponent<engine::Image>()->color = {0.2f, 0.25f, 0.35f, panelIndex % 2 ? 0.85f : 1.0f};
    for (int item = 0; item < kImagesPerPanel; ++item) {
      auto* child = engine::GameObject::Create("Item", panel);
      child->transform().isRect = true;
      child->transform().rect.anchoredPosition = {static_cast<float>(item % 4) * 70.0f - 105.0f,
                                                  item < 4 ? 30.0f : -30.0f};
      child->transform().rect.sizeDelta = {56.0f, 56.0f};
      auto* image = child->AddComponent<engine::Image>();
      // Even items show the icon; odd ones get no sprite, only a colour, and item 3 is half
      // transparent.
      if (item % 2 == 0)
        image->sprite = icon;
      else
        image->color = {0.9f, 0.9f, 0.9f, item == 3 ? 0.5f : 1.0f};
    }
    auto* labelObject = engine::GameObject::Create("Label", panel);
    labelObject->transform().isRect = true;
    labelObject->transform().rect.sizeDelta = {300.0f, 40.0f};
    auto* label = labelObject->AddComponent<engine::Text>();
    label->text = "Level <b>" + std::to_string(panelIndex + 1) + "</b>";
    label->fontSize = 28.0f;
  }
}

void BM_DrawBusyFrame(benchmark::State& state) {
  engine::Log::SetDebugEnabled(false);
  engine::Engine engine;
  auto presentation = engine::Presentation::CreateHeadless(540, 960);
  presentation->EnsureRenderer();
  engine::Sprite block = engine::Sprite::SolidColor({0.95f, 0.92f, 0.8f, 1.0f}, 48, 32);
  engine::Sprite icon = MakeRoundIcon();
  // The argument is a bit mask: 1 adds the world, 2 the interface, 3 both, and 0 neither, which
  // gives the cost of an empty frame to hold the others against.
  if (state.range(0) & 1) BuildWorld(block, icon);
  if (state.range(0) & 2) BuildInterface(icon);
  // An untimed frame comes first, so that work done only on the first draw stays out of the
  // measurement.
  presentation->DrawFrame();
  for (auto _ : state) presentation->DrawFrame();
  state.counters["elements"] = kSprites + kPanels * (kImagesPerPanel + 2);
}
BENCHMARK(BM_DrawBusyFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
