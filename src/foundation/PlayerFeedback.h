#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

// What the sound and vibration components read from the player's record and the game's
// clip table. Both belong to the data service, which sits above this layer, so it connects
// itself here when it wakes and leaves when it goes. Until then every switch reads on and
// no clip is found.
class PlayerFeedback {
 public:
  struct Source {
    std::function<bool()> soundOn;
    std::function<bool()> musicOn;
    std::function<bool()> vibrationsOn;
    std::function<std::shared_ptr<engine::AudioClip>(std::string_view name)> findClip;
  };

  // The owner is what Disconnect is matched against, so a late-leaving old owner cannot
  // cut off the one that replaced it.
  static void Connect(const void* owner, Source source);
  static void Disconnect(const void* owner);

  static bool SoundOn();
  static bool MusicOn();
  static bool VibrationsOn();
  // The clip of that name, or null when there is none (or nothing is connected).
  static std::shared_ptr<engine::AudioClip> FindClip(std::string_view name);
};
