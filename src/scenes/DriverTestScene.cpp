/*
 * Builds a small fixed scene for driver tests: a counter with values of several kinds, and a board
 * whose buttons cover a disabled one, a hidden one and two that share a name.
 */
#include "scenes/DriverTestScene.h"

#include "engine/GameObject.h"
#include "scenes/AdProbe.h"
#include "scenes/DemoButton.h"
#include "scenes/DemoCounter.h"

namespace {

DemoButton* AddButton(const char* name, engine::GameObject* parent) {
  return engine::GameObject::Create(name, parent)->AddComponent<DemoButton>();
}

}  // namespace

void BuildDriverTestScene(engine::Scene&) {
  engine::GameObject* counterObject = engine::GameObject::Create("Counter");
  counterObject->transform().SetPosition({1.0f, 2.0f, 0.0f});
  auto* counter = counterObject->AddComponent<DemoCounter>();

  engine::GameObject* board = engine::GameObject::Create("Board");
  engine::GameObject* menu = engine::GameObject::Create("Menu", board);
  counter->button = AddButton("Play", menu);
  AddButton("Settings", menu)->interactable = false;
  // This second "Play" differs from the first only by its parent, so the name alone doesn't
  // identify it.
  AddButton("Play", engine::GameObject::Create("Dock", board));

  engine::GameObject* hidden = engine::GameObject::Create("Hidden", board);
  AddButton("Secret", hidden);
  // Only the parent is switched off; "Secret" is inactive through it.
  hidden->SetActive(false);
  counter->hidden = hidden;

  // A list nested in a record gives the inspector a structured value to show.
  counter->stats = engine::InspectValue::Record{{"owner", "capy"}, {"levels", engine::InspectValue::List{3, 5, 8}}};

  engine::GameObject::Create("Ads")->AddComponent<AdProbe>();
}
