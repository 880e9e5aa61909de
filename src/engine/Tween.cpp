#include "engine/Tween.h"

namespace engine {

void TweenManager::Update(float, float) {}
void TweenManager::KillAll() {}

}  // namespace engine
