/*
 * Picks the horizontal main axis for the shared row-or-column layout.
 */
#include "engine/HorizontalLayoutGroup.h"

namespace engine {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

}  // namespace engine
