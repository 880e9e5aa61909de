/*
 * Runs one main voice for the source's clip and a list of one-shot voices. Update moves each voice
 * on by frame time, sets its volume and retires it at its end. Starting a voice asks Audio for a
 * channel when the clip is short and for the music stream when it is long; a voice that gets
 * neither still keeps time, so playback state does not depend on being heard. Channel numbers and
 * stream tickets belong to Audio and go back to it whenever a voice stops.
 */
#include "engine/AudioSource.h"

#include <cmath>

#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Inspector.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace engine {

AudioSource::AudioSource() { Audio::RegisterSource(*this); }

// Stops first, so channels and the stream ticket are handed back before the source leaves Audio's
// register.
AudioSource::~AudioSource() {
  Stop();
  Audio::UnregisterSource(*this);
}

void AudioSource::Play() {
  // Resumes only when the paused voice still plays the current clip; a swapped clip or a voice
  // that is already sounding falls through and starts from zero. UnPause also resumes paused
  // one-shots.
  if (playing_ && main_.paused && main_.clip == clip) {
    UnPause();
    return;
  }
  StopVoice(main_);
  playing_ = false;
  if (!clip || clip->duration() <= 0.0f) return;
  main_ = Voice{};
  main_.clip = clip;
  main_.startFrame = Time::frameCount();
  StartVoice(main_, loop);
  playing_ = true;
}

void AudioSource::Stop() {
  StopVoice(main_);
  // Resetting the voice also lets go of its share in the clip and clears a leftover pause.
  main_ = Voice{};
  playing_ = false;
  for (Voice& voice : oneShots_) StopVoice(voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_) PauseVoice(main_, true);
  for (Voice& voice : oneShots_) PauseVoice(voice, true);
}

void AudioSource::UnPause() {
  if (playing_) PauseVoice(main_, false);
  for (Voice& voice : oneShots_) PauseVoice(voice, false);
}

bool AudioSource::isPlaying() const { return playing_ && !main_.paused; }

float AudioSource::time() const { return playing_ ? static_cast<float>(main_.position) : 0.0f; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
  if (!oneShotClip || oneShotClip->duration() <= 0.0f) return;
  Voice voice;
  voice.clip = oneShotClip;
  voice.volumeScale = volumeScale;
  voice.startFrame = Time::frameCount();
  StartVoice(voice, false);
  // The mixer knows a voice by channel number or ticket, not by address, so voices may move as the
  // vector grows.
  oneShots_.push_back(std::move(voice));
}

std::vector<std::string> AudioSource::activeOneShotNames() const {
  std::vector<std::string> names;
  for (const Voice& voice : oneShots_) names.push_back(voice.clip->name());
  return names;
}

std::vector<std::string> AudioSource::PlayingClipNames() const {
  std::vector<std::string> names;
  if (isPlaying()) names.push_back(main_.clip->name());
  for (const Voice& voice : oneShots_) {
    if (!voice.paused) names.push_back(voice.clip->name());
  }
  return names;
}

// Clears the handles without releasing them, as the output they belonged to is closed. Clip and
// position stay, so voices keep time, and a looping one asks for a new channel when it next comes
// round in LoopAround.
void AudioSource::DetachChannels() {
  auto detach = [](Voice& voice) {
    voice.channel = -1;
    voice.musicTicket = 0;
    voice.channelLooping = false;
  };
  detach(main_);
  for (Voice& voice : oneShots_) detach(voice);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // A new clip replaces the one playing; it starts with the next Play.
  if (playing_ && clip != main_.clip) {
    StopVoice(main_);
    playing_ = false;
  }
  if (playing_) {
    if (AdvanceVoice(main_, loop)) {
      // Set again each frame, so changes to volume or mute are heard while the voice plays.
      ApplyVolume(main_);
    } else {
      StopVoice(main_);
      playing_ = false;
    }
  }
  for (auto voice = oneShots_.begin(); voice != oneShots_.end();) {
    if (AdvanceVoice(*voice, false)) {
      ApplyVolume(*voice);
      ++voice;
    } else {
      StopVoice(*voice);
      // erase returns the next voice, so the iterator steps on by itself only when the voice
      // stays.
      voice = oneShots_.erase(voice);
    }
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("isPlaying", isPlaying());
  inspector.Field("clipName", clip ? clip->name() : std::string());
  inspector.Field("volume", volume);
  inspector.Field("loop", loop);
  inspector.Field("streamed", clip && clip->streamed());
  inspector.Field("mute", mute);
  inspector.Field("time", time());
  inspector.Field("activeOneShots", activeOneShots());
  inspector.Operation("Play", [this] { Play(); });
  inspector.Operation("Stop", [this] { Stop(); });
  inspector.Operation("Pause", [this] { Pause(); });
  inspector.Operation("UnPause", [this] { UnPause(); });
}

void AudioSource::StartVoice(Voice& voice, bool looping) const {
  if (voice.clip->streamed()) {
    StartStream(voice, looping);
    return;
  }
  Mix_Chunk* chunk = voice.clip->chunk();
  if (!chunk) return;
  voice.channel = Audio::AcquireChannel();
  if (voice.channel < 0) return;  // every channel busy: this voice keeps time unheard
  // The volume goes in before the sound starts; otherwise its first samples could play at the
  // level an earlier voice left on the channel.
  ApplyVolume(voice);
  // Mix_PlayChannel counts repeats, not plays: 0 plays once and -1 loops without end.
  if (Mix_PlayChannel(voice.channel, chunk, looping ? -1 : 0) < 0) {
    Audio::ReleaseChannel(voice.channel);
    voice.channel = -1;
    return;
  }
  voice.channelLooping = looping;
}

// The mixer's own loop of a stream seeks back to the start within the same buffer it fills,
// so the track comes round without a gap.
void AudioSource::StartStream(Voice& voice, bool looping) const {
  Mix_Music* music = voice.clip->music();
  if (!music) return;
  voice.musicTicket = Audio::AcquireMusicStream();
  if (voice.musicTicket == 0) return;
  // A count of 1 plays the track once on every version of the mixer.
  if (Mix_PlayMusic(music, looping ? -1 : 1) != 0) {
    Audio::ReleaseMusicStream(voice.musicTicket);
    voice.musicTicket = 0;
    return;
  }
  Mix_ResumeMusic();  // the voice that held the stream before may have left it paused
  ApplyVolume(voice);
  voice.channelLooping = looping;
}

void AudioSource::StopVoice(Voice& voice) const {
  Audio::ReleaseChannel(voice.channel);
  voice.channel = -1;
  Audio::ReleaseMusicStream(voice.musicTicket);
  voice.musicTicket = 0;
  voice.channelLooping = false;
}

bool AudioSource::AdvanceVoice(Voice& voice, bool looping) const {
  // The current frame's delta covers time before the voice began, so a voice started this frame
  // gains nothing from it.
  if (voice.paused || voice.startFrame == Time::frameCount()) return true;
  voice.position += Time::unscaledDeltaTime();
  const double length = voice.clip->duration();
  if (voice.position < length) return true;
  // The length test also keeps a zero divisor away from fmod.
  if (!looping || length <= 0.0) return false;
  // Keeps the overshoot so the loop does not drift: a 2 s clip at 2.05 s goes on from 0.05 s, and
  // a very long frame still lands inside the clip.
  voice.position = std::fmod(voice.position, length);
  LoopAround(voice);
  return true;
}

// Looping may have been switched on after the voice started, or the output reopened since:
// make sure the mixer carries on with the loop.
void AudioSource::LoopAround(Voice& voice) const {
  if (voice.musicTicket != 0) {
    // A stream taken over by another voice stays theirs.
    if (!Audio::HoldsMusicStream(voice.musicTicket)) return;
    // The mixer is already looping by itself, and restarting it here would break the gapless loop.
    if (voice.channelLooping && Mix_PlayingMusic()) return;
  }
  if (voice.channel >= 0 && voice.channelLooping && Mix_Playing(voice.channel)) return;
  // Starts the sound again from its beginning, this time looping. A voice that had found no free
  // channel gets another try here, and so does a stream whose ticket DetachChannels cleared.
  StopVoice(voice);
  StartVoice(voice, true);
}

void AudioSource::PauseVoice(Voice& voice, bool paused) const {
  if (voice.paused == paused) return;
  voice.paused = paused;
  // Mix_PauseMusic and Mix_ResumeMusic act on the one shared stream, so a voice that has lost it
  // must leave it alone or it would pause or resume another voice's music.
  if (Audio::HoldsMusicStream(voice.musicTicket)) {
    if (paused) {
      Mix_PauseMusic();
    } else {
      Mix_ResumeMusic();
    }
  }
  if (voice.channel < 0) return;
  if (paused) {
    Mix_Pause(voice.channel);
  } else {
    Mix_Resume(voice.channel);
  }
}

void AudioSource::ApplyVolume(const Voice& voice) const {
  const bool holdsStream = Audio::HoldsMusicStream(voice.musicTicket);
  if (voice.channel < 0 && !holdsStream) return;
  // The product is clamped too, so a volumeScale above 1 can lift a low volume but not pass full
  // level. Volume 0.5 with scale 0.8 gives 0.4, which is 51 of the mixer's 128 steps.
  const float level = mute ? 0.0f : Clamp01(Clamp01(volume) * voice.volumeScale);
  const int mixerVolume = static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
  if (holdsStream) Mix_VolumeMusic(mixerVolume);
  if (voice.channel >= 0) Mix_Volume(voice.channel, mixerVolume);
}

}  // namespace engine
