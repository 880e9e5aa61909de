#pragma once

#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"

// Resources and pictures from where the game finds them: the authored assets of the source
// tree and the pictures and sounds the build generated.
inline void UseGameAssets() {
  engine::Resources::SetRoot(CAPY_ASSET_DIR);
  engine::Resources::AddRoot(CAPY_BINARY_DIR "/generated/assets");
  engine::SpriteLibrary::SetRoot(CAPY_BINARY_DIR "/generated/assets");
}
