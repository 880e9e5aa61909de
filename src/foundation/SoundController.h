#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "foundation/SoundNames.h"
#include "foundation/VelmoranSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class Inspector;
}  // namespace engine

namespace sound_cues {

// The clip a role plays, from the one table of sound cues; an unknown role does not compile.
consteval std::string_view ClipOf(std::string_view field) {
  for (const sound_names::ClipRole& role : sound_names::kClipRoles) {
    if (role.field == field) return role.clip;
  }
  throw "no sound cue of that name";
}

}  // namespace sound_cues

// Plays the game's music and sound effects by clip name, honouring the player's separate
// music and sound switches. Lives from the boot scene on.
class SoundController : public velmoran::Singleton<SoundController> {
  ENGINE_COMPONENT(SoundController, velmoran::Singleton<SoundController>)

 public:
  static constexpr std::string_view GET_GOLD = sound_cues::ClipOf("GET_GOLD");
  static constexpr std::string_view CELEBREATE = sound_cues::ClipOf("CELEBREATE");
  static constexpr std::string_view BTN_TAP = sound_cues::ClipOf("BTN_TAP");
  static constexpr std::string_view START_GAME = sound_cues::ClipOf("START_GAME");
  static constexpr std::string_view BIRD_FLY_AWAY = sound_cues::ClipOf("BIRD_FLY_AWAY");
  static constexpr std::string_view CAR_MUSIC = sound_cues::ClipOf("CAR_MUSIC");
  static constexpr std::string_view DETECT_NOTHING = sound_cues::ClipOf("DETECT_NOTHING");
  static constexpr std::string_view SCAN = sound_cues::ClipOf("SCAN");
  static constexpr std::string_view WIN = sound_cues::ClipOf("WIN");
  static constexpr std::string_view LOSE = sound_cues::ClipOf("LOSE");
  static constexpr std::string_view SLOW = sound_cues::ClipOf("SLOW");
  static constexpr std::string_view SLICE_SFX = sound_cues::ClipOf("SLICE_SFX");
  static constexpr std::string_view CLAIM_COIN = sound_cues::ClipOf("CLAIM_COIN");
  static constexpr std::string_view SPEED_UP = sound_cues::ClipOf("SPEED_UP");
  static constexpr std::string_view RUN = sound_cues::ClipOf("RUN");
  static constexpr std::string_view MENU = sound_cues::ClipOf("MENU");
  static constexpr std::string_view GAMEPLAY = sound_cues::ClipOf("GAMEPLAY");
  static constexpr std::string_view PLAYER_DEAD = sound_cues::ClipOf("PLAYER_DEAD");
  static constexpr std::string_view CLAIM_CASE = sound_cues::ClipOf("CLAIM_CASE");
  static constexpr std::string_view UNLOCK_CASE = sound_cues::ClipOf("UNLOCK_CASE");
  static constexpr std::string_view FILL_BAR = sound_cues::ClipOf("FILL_BAR");
  static constexpr std::string_view GET_ITEM = sound_cues::ClipOf("GET_ITEM");
  static constexpr std::string_view BOSS_LOSE = sound_cues::ClipOf("BOSS_LOSE");
  static constexpr std::string_view DROP_BIN = sound_cues::ClipOf("DROP_BIN");
  static constexpr std::string_view CLICK_OBJECT_BTN = sound_cues::ClipOf("CLICK_OBJECT_BTN");
  static constexpr std::string_view PLAYER_RUN = sound_cues::ClipOf("PLAYER_RUN");
  static constexpr std::string_view SHOW_HIDDEN_OBJECT = sound_cues::ClipOf("SHOW_HIDDEN_OBJECT");
  static constexpr std::string_view JUMP = sound_cues::ClipOf("JUMP");
  static constexpr std::string_view BOUNCE_PERFECT = sound_cues::ClipOf("BOUNCE_PERFECT");
  static constexpr std::string_view BOUNCE_NORMAL = sound_cues::ClipOf("BOUNCE_NORMAL");
  static constexpr std::string_view HIT = sound_cues::ClipOf("HIT");
  static constexpr std::string_view BOUNCE_SHAKY = sound_cues::ClipOf("BOUNCE_SHAKY");
  static constexpr std::string_view MULTI_COIN = sound_cues::ClipOf("MULTI_COIN");
  static constexpr std::string_view COMBO_1 = sound_cues::ClipOf("COMBO_1");
  static constexpr std::string_view COMBO_2 = sound_cues::ClipOf("COMBO_2");
  static constexpr std::string_view COMBO_3 = sound_cues::ClipOf("COMBO_3");
  static constexpr std::string_view COMBO_4 = sound_cues::ClipOf("COMBO_4");
  static constexpr std::string_view COMBO_5 = sound_cues::ClipOf("COMBO_5");
  static constexpr std::string_view COMBO_6 = sound_cues::ClipOf("COMBO_6");
  static constexpr std::string_view COMBO_7 = sound_cues::ClipOf("COMBO_7");
  static constexpr std::string_view COMBO_8 = sound_cues::ClipOf("COMBO_8");
  static constexpr std::string_view COMBO_9 = sound_cues::ClipOf("COMBO_9");
  static constexpr std::string_view COMBO_10 = sound_cues::ClipOf("COMBO_10");
  static constexpr std::string_view COMBO_11 = sound_cues::ClipOf("COMBO_11");
  static constexpr std::string_view COMBO_12 = sound_cues::ClipOf("COMBO_12");
  static constexpr std::string_view CRY = sound_cues::ClipOf("CRY");
  static constexpr std::string_view BUFF = sound_cues::ClipOf("BUFF");
  static constexpr std::string_view CHANGE_SKIN = sound_cues::ClipOf("CHANGE_SKIN");

  static constexpr const char* kMissingClipLine = "dont exist audio clip";

  // The combo bonus names its sound by count: 3 gives "combo_03".
  static std::string ComboClipName(int combo);

  // Set in the scene data; made on this object at wake-up when left empty.
  engine::Ref<engine::AudioSource> sourceBGM;
  engine::Ref<engine::AudioSource> sourceSFX;

  // A one-shot effect over the others, when the sound switch is on.
  void PlayOneShotClipByName(std::string_view name);
  // Switches the music, when the music switch is on; otherwise what plays goes on.
  void PlayBgMusicByName(std::string_view name, bool isLoop);
  // Makes that music the one playing, when the music switch is on, without starting it
  // over: music paused in it carries on, music already playing it goes on undisturbed.
  void KeepBgMusicByName(std::string_view name, bool isLoop);
  void PauseBGM();
  // Plays the music source again (from where it paused, or from the start once it ended).
  void ResumeBGM();
  void MuteBGM();
  void UnmuteBGM();
  void PlayObjectSound(engine::AudioSource* source, std::string_view name, bool loop);
  void PlayObjectSound(engine::AudioSource* source);
  engine::AudioSource* GetSourceBgm() const { return sourceBGM.get(); }
  // The clip of that name, or null after an error line.
  std::shared_ptr<engine::AudioClip> GetAudioClipByName(std::string_view name) const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  static bool SoundOn();
  static bool MusicOn();
  engine::AudioSource* SourceOnThisObject(engine::AudioSource* existing);
};
