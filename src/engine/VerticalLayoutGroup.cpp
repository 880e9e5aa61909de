/*
 * Selects the vertical arrangement of the shared layout base by passing true.
 */
#include "engine/VerticalLayoutGroup.h"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

}  // namespace engine
