#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioSource;

// The audio output: SDL_mixer on the default (or SDL_AUDIODRIVER) device. When no device
// can be opened the output runs silent: sources and clips keep their state and their
// clocks, nothing is mixed. Main thread only.
class Audio {
 public:
  static constexpr int kChannelCount = 32;

  // Opens the device if it is not open yet. Returns false when it runs silent.
  static bool Open();
  // Runs silent without trying a device (headless runs, tests).
  static void OpenSilent();
  // Halts every voice, frees decoded clips and closes the device. Sources keep their state.
  static void Close();
  // Opens on first use: clips and sources call this before they touch the mixer.
  static void EnsureOpen();

  static bool isOpen();
  static bool isSilent();

  // The clip names of every voice that is playing now (not paused), main clips and
  // one-shots of every source.
  static std::vector<std::string> PlayingClipNames();

  // Engine side: mixer channels are handed out here so a channel belongs to one voice for
  // as long as its source's clock says it plays. -1 when silent or all are taken.
  static int AcquireChannel();
  static void ReleaseChannel(int channel);
  // Engine side: the mixer has one music stream, which the voice that started last holds.
  // Taking it halts the voice that held it, which from then on keeps time unheard. The
  // ticket names the holding; 0 when silent.
  static long AcquireMusicStream();
  static void ReleaseMusicStream(long ticket);
  static bool HoldsMusicStream(long ticket);
  static void RegisterSource(AudioSource& source);
  static void UnregisterSource(AudioSource& source);
};

}  // namespace engine
