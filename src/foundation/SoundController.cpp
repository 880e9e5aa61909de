/*
 * Plays music and sound effects through two audio sources, one for the background music and one
 * for one-shot effects, and can also start a source passed in by a caller. Awake has to run first,
 * because it supplies the sources that are not set yet; until then calls on an empty one do
 * nothing. A request by name checks the player's sound or music switch, then looks the clip up
 * through PlayerFeedback.
 */
#include "foundation/SoundController.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "foundation/PlayerFeedback.h"
#include "foundation/Ultils.h"

std::string SoundController::ComboClipName(int combo) { return "combo_" + Ultils::FormatNumberTime(combo); }

void SoundController::Awake() {
  velmoran::Singleton<SoundController>::Awake();
  if (Instance() != this) return;
  sourceBGM = SourceOnThisObject(sourceBGM.get());
  sourceSFX = SourceOnThisObject(sourceSFX.get());
}

engine::AudioSource* SoundController::SourceOnThisObject(engine::AudioSource* existing) {
  // A source that is already set keeps its own settings; only a missing one is added.
  if (existing) return existing;
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  // The added source has no clip yet and must wait for an explicit Play.
  source->playOnAwake = false;
  return source;
}

bool SoundController::SoundOn() { return PlayerFeedback::SoundOn(); }

bool SoundController::MusicOn() { return PlayerFeedback::MusicOn(); }

std::shared_ptr<engine::AudioClip> SoundController::GetAudioClipByName(std::string_view name) const {
  std::shared_ptr<engine::AudioClip> clip = PlayerFeedback::FindClip(name);
  // A missing clip is logged here once for all callers, who still have to handle the null.
  if (!clip) engine::Log::Error(kMissingClipLine);
  return clip;
}

void SoundController::PlayOneShotClipByName(std::string_view name) {
  // The switch is read only when a sound starts; turning it off later does not stop one already
  // playing.
  if (!SoundOn() || !sourceSFX) return;
  if (std::shared_ptr<engine::AudioClip> clip = GetAudioClipByName(name)) sourceSFX->PlayOneShot(clip);
}

void SoundController::PlayBgMusicByName(std::string_view name, bool isLoop) {
  // With music off the request is dropped, not remembered, so turning music on later needs a new
  // call.
  if (!MusicOn() || !sourceBGM) return;
  // A new clip replaces the music; a missing one leaves the source without a clip.
  sourceBGM->clip = GetAudioClipByName(name);
  if (!sourceBGM->clip) return;
  sourceBGM->loop = isLoop;
  sourceBGM->Play();
}

void SoundController::KeepBgMusicByName(std::string_view name, bool isLoop) {
  if (!MusicOn() || !sourceBGM) return;
  std::shared_ptr<engine::AudioClip> clip = GetAudioClipByName(name);
  // The same music already playing runs on without a restart, and only its loop flag is updated.
  // Clips are compared by pointer, so this relies on the lookup returning the same object for a
  // name.
  if (clip && clip == sourceBGM->clip && sourceBGM->isPlaying()) {
    sourceBGM->loop = isLoop;
    return;
  }
  sourceBGM->clip = clip;
  if (!clip) return;
  sourceBGM->loop = isLoop;
  // Play carries a paused source on from where it paused.
  sourceBGM->Play();
}

void SoundController::PauseBGM() {
  if (sourceBGM) sourceBGM->Pause();
}

void SoundController::ResumeBGM() {
  // Carries on with whatever clip the source holds and does not read the music switch; that is up
  // to the caller.
  if (sourceBGM) sourceBGM->Play();
}

void SoundController::MuteBGM() {
  // Only silences the music: it keeps running, so unmuting joins it further on, whereas pausing
  // holds its place.
  if (sourceBGM) sourceBGM->volume = 0.0f;
}

void SoundController::UnmuteBGM() {
  // Goes to full volume, not back to a level set before the mute.
  if (sourceBGM) sourceBGM->volume = 1.0f;
}

void SoundController::PlayObjectSound(engine::AudioSource* source, std::string_view name, bool loop) {
  if (!SoundOn() || !source) return;
  source->clip = GetAudioClipByName(name);
  source->loop = loop;
  source->Play();
}

void SoundController::PlayObjectSound(engine::AudioSource* source) {
  if (!SoundOn() || !source) return;
  // Uses the clip and loop flag the source already has, so no lookup is made.
  source->Play();
}

void SoundController::Inspect(engine::Inspector& inspector) {
  velmoran::Singleton<SoundController>::Inspect(inspector);
  inspector.Field("sourceBGM", static_cast<engine::Component*>(sourceBGM.get()));
  inspector.Field("sourceSFX", static_cast<engine::Component*>(sourceSFX.get()));
  inspector.Operation("PauseBGM", [this] { PauseBGM(); });
  inspector.Operation("ResumeBGM", [this] { ResumeBGM(); });
  inspector.Operation("MuteBGM", [this] { MuteBGM(); });
  inspector.Operation("UnmuteBGM", [this] { UnmuteBGM(); });
}
