#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

// Effect objects and sounds of a run. A missing object or sound controller is skipped.
namespace effects {

void ShowAndPlay(engine::GameObject* effect);
void Hide(engine::GameObject* effect);
bool IsShowing(const engine::GameObject* effect);
// A one-shot sound through the sound controller, when there is one.
void PlaySound(std::string_view clip);

}  // namespace effects
