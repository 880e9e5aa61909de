// Sound files are read from the assets folder, which a player can touch: whatever bytes a
// clip holds, measuring and opening it must never crash, and a clip that opens has a
// finite, non-negative length. Long clips go down the streaming path, short ones are
// decoded, on the dummy driver's mixer when it opens and on silent output otherwise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetDebugEnabled(false);
    engine::Audio::Open();
    auto made = std::filesystem::temp_directory_path() / ("audio_clip_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool ogg = bytes.compare(0, 4, "OggS") == 0;
  const std::filesystem::path file = folder / (ogg ? "clip.ogg" : "clip.wav");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  engine::AudioClip::ClearCache();
  if (auto clip = engine::AudioClip::Load(file)) {
    const float seconds = clip->duration();
    if (!std::isfinite(seconds) || seconds < 0.0f) std::abort();
    if (clip->streamed() && clip->chunk()) std::abort();
  }
  engine::AudioClip::ClearCache();
  std::filesystem::remove(file);
  return 0;
}
