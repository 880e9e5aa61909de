/*
 * Owns the mixer device and decides which voice may use its channels and its single music stream.
 * The calls share one static state: opening sets its mode, sources register in it, and voices take
 * channels or a music ticket from it. While the output is closed or silent, such requests get -1
 * or 0. Closing detaches the sources, halts playback, frees decoded clips and only then shuts the
 * device.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <array>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMixFrequency = 44100;
constexpr int kMixOutputChannels = 2;
constexpr int kMixChunkSamples = 1024;

struct AudioState {
  bool open = false;
  bool silent = true;
  std::array<bool, Audio::kChannelCount> channelTaken{};
  long musicHolder = 0;
  // Not reset by Close, so a ticket from before a reopen cannot match a later holder.
  long lastMusicTicket = 0;
  std::vector<AudioSource*> sources;
};

AudioState& State() {
  static AudioState state;
  return state;
}

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Errorf("No audio device, sound is off: {}", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kMixFrequency, MIX_DEFAULT_FORMAT, kMixOutputChannels, kMixChunkSamples) != 0) {
    Log::Errorf("No audio device, sound is off: {}", Mix_GetError());
    // Gives back the subsystem started above, since Close skips that step when silent.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // OGG support is optional: WAV clips play without it.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Debugf("No OGG decoder: {}", Mix_GetError());
  Mix_AllocateChannels(Audio::kChannelCount);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Debugf("Audio output on {}", driver ? driver : "unknown driver");
  return true;
}

}  // namespace

bool Audio::Open() {
  AudioState& state = State();
  if (!state.open) {
    state.silent = !OpenDevice();
    // A failed device still counts as open, so it is not tried again until after Close.
    state.open = true;
  }
  return !state.silent;
}

void Audio::OpenSilent() {
  AudioState& state = State();
  if (state.open) return;
  state.open = true;
  state.silent = true;
}

void Audio::Close() {
  AudioState& state = State();
  if (!state.open) return;
  // The taken flags are cleared next, and a number a source still kept could go to another voice
  // after a reopen.
  for (AudioSource* source : state.sources) source->DetachChannels();
  state.channelTaken.fill(false);
  state.musicHolder = 0;
  if (!state.silent) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  // Voices are halted by now, so none plays the samples being freed, and the mixer is still open
  // to free them.
  AudioClip::ReleaseAllDecoded();
  if (!state.silent) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  state.open = false;
  state.silent = true;
}

void Audio::EnsureOpen() {
  if (!State().open) Open();
}

bool Audio::isOpen() { return State().open; }
bool Audio::isSilent() { return State().silent; }

std::vector<std::string> Audio::PlayingClipNames() {
  std::vector<std::string> names;
  for (const AudioSource* source : State().sources) {
    for (std::string& name : source->PlayingClipNames()) names.push_back(std::move(name));
  }
  return names;
}

int Audio::AcquireChannel() {
  AudioState& state = State();
  if (!state.open || state.silent) return -1;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (!state.channelTaken[channel]) {
      state.channelTaken[channel] = true;
      return channel;
    }
  }
  return -1;
}

void Audio::ReleaseChannel(int channel) {
  AudioState& state = State();
  // Releasing -1 or a channel that is already free does nothing.
  if (channel < 0 || channel >= kChannelCount || !state.channelTaken[channel]) return;
  state.channelTaken[channel] = false;
  if (!state.silent) Mix_HaltChannel(channel);
}

long Audio::AcquireMusicStream() {
  AudioState& state = State();
  if (!state.open || state.silent) return 0;
  if (state.musicHolder != 0) Mix_HaltMusic();
  state.musicHolder = ++state.lastMusicTicket;
  return state.musicHolder;
}

void Audio::ReleaseMusicStream(long ticket) {
  // If ticket 2 has replaced ticket 1, releasing 1 stops here and the newer music plays on. A held
  // ticket also means the output is not silent, so the halt needs no check.
  if (!HoldsMusicStream(ticket)) return;
  State().musicHolder = 0;
  Mix_HaltMusic();
}

bool Audio::HoldsMusicStream(long ticket) { return ticket != 0 && State().musicHolder == ticket; }

void Audio::RegisterSource(AudioSource& source) { State().sources.push_back(&source); }

void Audio::UnregisterSource(AudioSource& source) {
  auto& sources = State().sources;
  sources.erase(std::remove(sources.begin(), sources.end(), &source), sources.end());
}

}  // namespace engine
