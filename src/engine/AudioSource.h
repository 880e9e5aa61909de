#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip;
class Inspector;

// Plays a clip on a scene object, plus any number of overlapping one-shots. A long clip
// plays on the mixer's one music stream, which the voice started last holds. Playback state
// runs on the source's own clock (unscaled frame time), so it is the same with a real
// device, the dummy driver or silent output: a clip that does not loop stops playing after
// its duration, a looping one goes on.
class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)

 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  // Starts the clip from the beginning; on a paused source it carries on where it paused.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Playback position of the clip in seconds.
  float time() const;
  // Plays a clip once over whatever else the source plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);

  int activeOneShots() const { return static_cast<int>(oneShots_.size()); }
  std::vector<std::string> activeOneShotNames() const;
  // Names of the voices playing now (clip and one-shots, not while paused).
  std::vector<std::string> PlayingClipNames() const;
  // Engine side: the output closed, so mixer channels are gone.
  void DetachChannels();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;
    float volumeScale = 1.0f;
    int channel = -1;
    long musicTicket = 0;  // the holding of the music stream, for a streamed clip
    long startFrame = 0;   // a voice started this frame has not played yet
    bool paused = false;
    bool channelLooping = false;
  };

  void StartVoice(Voice& voice, bool looping) const;
  void StartStream(Voice& voice, bool looping) const;
  void StopVoice(Voice& voice) const;
  // Moves a voice on by this frame's time; false when it has played to its end.
  bool AdvanceVoice(Voice& voice, bool looping) const;
  void LoopAround(Voice& voice) const;
  void PauseVoice(Voice& voice, bool paused) const;
  void ApplyVolume(const Voice& voice) const;

  Voice main_;
  bool playing_ = false;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
