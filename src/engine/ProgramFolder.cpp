#include "engine/ProgramFolder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path ProgramFolder::Path() {
  char* folder = SDL_GetBasePath();
  if (!folder) return {};
  std::filesystem::path path(folder);
  SDL_free(folder);
  // SDL ends the folder with a separator; without it the path reads as the folder itself.
  return path.parent_path();
}

}  // namespace engine
