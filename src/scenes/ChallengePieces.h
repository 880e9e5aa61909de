#pragma once

#include <functional>

namespace engine {
class GameObject;
}
class Spawner;

// The templates of the challenge pieces: the ghost block, the three spike blocks and the
// flying creature (its first look a sea creature, its second a crow). buildBlock dresses a
// plain block the way the tower's blocks are.
void BuildChallengeTemplates(Spawner& spawner, const std::function<void(engine::GameObject&)>& buildBlock);
