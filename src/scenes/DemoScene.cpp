#include "scenes/DemoScene.h"

#include <string>

#include "engine/GameObject.h"
#include "scenes/DemoDirector.h"
#include "scenes/DemoHopper.h"

void BuildDemoScene(engine::Scene&) {
  engine::GameObject::Create("Director")->AddComponent<DemoDirector>();
  const float intervals[] = {0.4f, 0.5f, 0.6f};
  for (int index = 0; index < 3; ++index) {
    engine::GameObject* tofu = engine::GameObject::Create("Tofu " + std::to_string(index + 1));
    tofu->transform().SetPosition({static_cast<float>(index) - 1.0f, 0.0f, 0.0f});
    tofu->AddComponent<DemoHopper>()->hopInterval = intervals[index];
  }
}
