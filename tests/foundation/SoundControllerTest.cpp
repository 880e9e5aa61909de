/*
 * Checks which clips a sound controller plays, on which of its two sources, and how the player's
 * sound and music switches change that. Each test starts from the fixture's player record, its
 * loaded clips and a silent audio output, calls the controller, usually steps a few frames, and
 * then reads the sources or the names of the playing clips. Particular care goes into what happens
 * to music that is already playing when a new request is refused, names a missing clip or names
 * the same track. The last tests need no engine and compare only the clip names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/LogLines.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/PlayerRecordFixture.h"
#include "foundation/SoundController.h"
#include "foundation/SoundNames.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class SoundControllerTest : public PlayerRecordTest {
 protected:
  void SetUp() override {
    PlayerRecordTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this check the test
    // would go on to build the controller without its clips.
    if (HasFatalFailure()) return;
    sound = engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
    ASSERT_EQ(SoundController::Instance(), sound);
  }

  // Gives an empty string both when there is no source and when the source has no clip, so tests
  // can compare names without checking pointers.
  std::string MusicName() const {
    const auto* source = sound->GetSourceBgm();
    return source && source->clip ? source->clip->name() : std::string();
  }

  SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, SourcesAreMadeOnItsOwnObject) {
  ASSERT_TRUE(sound->sourceBGM);
  ASSERT_TRUE(sound->sourceSFX);
  // Two separate sources let effects play without touching the clip, the loop flag or the volume
  // of the music.
  EXPECT_NE(sound->sourceBGM.get(), sound->sourceSFX.get());
  EXPECT_EQ(sound->sourceBGM->gameObject(), sound->gameObject());
  EXPECT_EQ(sound->sourceSFX->gameObject(), sound->gameObject());
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
}

TEST_F(SoundControllerTest, EffectsOverlapOnTheEffectsSource) {
  sound->PlayOneShotClipByName(SoundController::JUMP);
  sound->PlayOneShotClipByName(SoundController::JUMP);
  sound->PlayOneShotClipByName(SoundController::BOUNCE_PERFECT);
  StepFrames(1);
  // The repeated jump must be listed twice: a second one-shot of the same clip adds to the first
  // and does not cut it off.
  EXPECT_THAT(sound->sourceSFX->activeOneShotNames(), ElementsAre("Cat_Jump2", "Cat_Jump2", "2_TofuBound"));
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
}

TEST_F(SoundControllerTest, SoundSwitchOffSilencesEffectsButNotMusic) {
  record().sound = false;
  auto* object = engine::GameObject::Create("Shop")->AddComponent<engine::AudioSource>();
  // Otherwise the source might start by itself, and its playing state would say nothing about
  // PlayObjectSound.
  object->playOnAwake = false;

  sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  sound->PlayObjectSound(object, SoundController::CLAIM_COIN, false);
  sound->PlayBgMusicByName(SoundController::MENU, true);
  StepFrames(1);

  // Only the music remains, which shows that the sound switch covers both one-shots and sounds on
  // other objects.
  EXPECT_THAT(engine::Audio::PlayingClipNames(), ElementsAre("BGM"));
  EXPECT_TRUE(sound->sourceBGM->loop);
  EXPECT_FALSE(object->isPlaying());
}

TEST_F(SoundControllerTest, MusicSwitchOffKeepsWhatAlreadyPlays) {
  sound->PlayBgMusicByName(SoundController::MENU, true);
  record().music = false;
  // With the switch off the request is dropped before it touches the source, so the old clip keeps
  // playing instead of being stopped.
  sound->PlayBgMusicByName(SoundController::GAMEPLAY, true);
  StepFrames(1);
  EXPECT_EQ(MusicName(), "BGM");
  EXPECT_TRUE(sound->sourceBGM->isPlaying());
}

TEST_F(SoundControllerTest, MusicSwitchOffStartsNoMusic) {
  record().music = false;
  sound->PlayBgMusicByName(SoundController::MENU, true);
  StepFrames(1);
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
  EXPECT_THAT(engine::Audio::PlayingClipNames(), IsEmpty());
}

TEST_F(SoundControllerTest, NewMusicReplacesTheOldAndHonoursTheLoopFlag) {
  sound->PlayBgMusicByName(SoundController::MENU, true);
  StepFrames(2);
  // The first track loops and this one does not, so a flag left over from the earlier call would
  // show.
  sound->PlayBgMusicByName(SoundController::GAMEPLAY, false);
  StepFrames(1);
  EXPECT_THAT(engine::Audio::PlayingClipNames(), ElementsAre("CapySongNormal"));
  EXPECT_FALSE(sound->sourceBGM->loop);
}

TEST_F(SoundControllerTest, MissingClipLogsOneLinePerCallAndPlaysNothing) {
  LogLines logged;
  EXPECT_EQ(sound->GetAudioClipByName("no such clip"), nullptr);
  sound->PlayOneShotClipByName("no such clip");
  sound->PlayBgMusicByName("no such music", true);
  StepFrames(1);

  // Three calls give three lines: the two play calls report a missing clip once each, not once for
  // the lookup and again for the playback.
  EXPECT_THAT(logged.errors(), ElementsAre("dont exist audio clip", "dont exist audio clip", "dont exist audio clip"));
  EXPECT_THAT(engine::Audio::PlayingClipNames(), IsEmpty());
}

TEST_F(SoundControllerTest, MissingMusicStopsTheMusicThatPlayed) {
  LogLines logged;
  sound->PlayBgMusicByName(SoundController::MENU, true);
  StepFrames(1);
  // Unlike a request made with the music switched off, a missing clip does stop the track that was
  // playing.
  sound->PlayBgMusicByName("no such music", true);
  StepFrames(1);
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
  EXPECT_EQ(logged.errors().size(), 1u);
}

TEST_F(SoundControllerTest, PauseAndResumeCarryOnWhereTheMusicStopped) {
  sound->PlayBgMusicByName(SoundController::MENU, true);
  // 30 frames are half a second of music, enough to tell a resumed track from one that started
  // again at 0.
  StepFrames(30);
  sound->PauseBGM();
  const float pausedAt = sound->sourceBGM->time();
  StepFrames(30);
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
  // The second half second passes while paused, so the playback position must not have moved.
  EXPECT_FLOAT_EQ(sound->sourceBGM->time(), pausedAt);

  sound->ResumeBGM();
  StepFrames(1);
  EXPECT_TRUE(sound->sourceBGM->isPlaying());
  EXPECT_GT(sound->sourceBGM->time(), pausedAt);
}

// Keeping a track never starts it over: what the menu after a run relies on, whether the
// run's way out already started the menu music, left the run's music paused or neither.
TEST_F(SoundControllerTest, KeepingMusicCarriesOnWhatPlaysAndSwitchesWhatDoesNot) {
  struct Case {
    const char* before;  // the music of the source, "" for none
    bool pausedBefore;
    std::string_view kept;
    const char* playing;
    // Whether the track must stand at time 0 right after the call.
    bool fromStart;
  };
  // The requested track carries on whether it was playing or paused. A different track is replaced
  // from its beginning, and so is an empty source.
  const Case cases[] = {
      {"", false, SoundController::MENU, "BGM", true},
      {"BGM", false, SoundController::MENU, "BGM", false},
      {"BGM", true, SoundController::MENU, "BGM", false},
      {"CapySongNormal", true, SoundController::MENU, "BGM", true},
      {"CapySongNormal", false, SoundController::CAR_MUSIC, "Car", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + (c.pausedBefore ? " paused" : "") + " -> " + std::string(c.kept));
    // The cases share one source, so both playback and clip are cleared; otherwise the first
    // case's music would count as the next one's starting state.
    sound->sourceBGM->Stop();
    sound->sourceBGM->clip.reset();
    // Looks at the first character, so "" starts no music.
    if (*c.before) {
      // Started without looping, so that the loop check below proves KeepBgMusicByName applies its
      // own flag even to a track it merely carries on.
      sound->PlayBgMusicByName(c.before, false);
      StepFrames(30);
      if (c.pausedBefore) sound->PauseBGM();
    }
    sound->KeepBgMusicByName(c.kept, true);
    EXPECT_EQ(MusicName(), c.playing);
    EXPECT_TRUE(sound->sourceBGM->isPlaying());
    EXPECT_TRUE(sound->sourceBGM->loop);
    // No frame is stepped after the call, so a newly started track is at exactly 0 while a
    // continued one keeps the position it reached in the 30 frames.
    EXPECT_EQ(sound->sourceBGM->time() == 0.0f, c.fromStart);
  }
}

TEST_F(SoundControllerTest, KeepingMusicHonoursTheMusicSwitchAndMissingClips) {
  sound->PlayBgMusicByName(SoundController::GAMEPLAY, true);
  sound->PauseBGM();
  record().music = false;
  // Neither half of the call may act here: the clip is not switched and the paused music is not
  // resumed.
  sound->KeepBgMusicByName(SoundController::MENU, true);
  EXPECT_EQ(MusicName(), "CapySongNormal");
  EXPECT_FALSE(sound->sourceBGM->isPlaying()) << "music off: the paused music stays paused";

  record().music = true;
  LogLines logged;
  // With the switch on again, a missing clip leaves the source silent and logs a single line.
  sound->KeepBgMusicByName("no such music", true);
  StepFrames(1);
  EXPECT_FALSE(sound->sourceBGM->isPlaying());
  EXPECT_THAT(logged.errors(), ElementsAre("dont exist audio clip"));
}

TEST_F(SoundControllerTest, MuteAndUnmuteSetTheMusicVolume) {
  sound->MuteBGM();
  EXPECT_EQ(sound->sourceBGM->volume, 0.0f);
  sound->UnmuteBGM();
  EXPECT_EQ(sound->sourceBGM->volume, 1.0f);
}

TEST_F(SoundControllerTest, ObjectSoundsPlayOnTheGivenSource) {
  auto* object = engine::GameObject::Create("Fountain")->AddComponent<engine::AudioSource>();
  object->playOnAwake = false;
  sound->PlayObjectSound(object, SoundController::SCAN, true);
  StepFrames(1);
  EXPECT_TRUE(object->isPlaying());
  EXPECT_TRUE(object->loop);
  EXPECT_EQ(object->clip->name(), "Scan_SFX");

  object->Stop();
  // Without a name the call replays the clip that is already on the source, here after a Stop.
  sound->PlayObjectSound(object);
  EXPECT_TRUE(object->isPlaying());
  // Nothing is expected afterwards: the point is that a null source is accepted and the call
  // returns.
  sound->PlayObjectSound(nullptr, SoundController::SCAN, true);
}

TEST(SoundControllerNames, CombosAreNamedByTwoDigitCountAndMatchTheirFields) {
  const std::array<std::string_view, 12> fields = {
      SoundController::COMBO_1, SoundController::COMBO_2,  SoundController::COMBO_3,  SoundController::COMBO_4,
      SoundController::COMBO_5, SoundController::COMBO_6,  SoundController::COMBO_7,  SoundController::COMBO_8,
      SoundController::COMBO_9, SoundController::COMBO_10, SoundController::COMBO_11, SoundController::COMBO_12};
  for (int combo = 1; combo <= 12; ++combo) {
    SCOPED_TRACE(combo);
    // Combos count from 1 and the array from 0, so combo 12 is compared with fields[11].
    EXPECT_EQ(SoundController::ComboClipName(combo), fields[combo - 1]);
    // The same names are also built in sound_names, and both have to agree.
    EXPECT_EQ(SoundController::ComboClipName(combo), sound_names::ComboClipName(combo));
  }
  EXPECT_EQ(SoundController::ComboClipName(3), "combo_03");
  EXPECT_EQ(SoundController::ComboClipName(10), "combo_10");
}

TEST(SoundControllerNames, RolesShareClipsAsTheTableSays) {
  // Clips are looked up by name, so the exact spelling matters. Several roles share one clip, and
  // replacing the clip of one role without the others shows up here.
  EXPECT_EQ(SoundController::WIN, "CapySongNormal");
  EXPECT_EQ(SoundController::GAMEPLAY, SoundController::WIN);
  EXPECT_EQ(SoundController::PLAYER_RUN, SoundController::WIN);
  EXPECT_EQ(SoundController::CRY, "catcring");
  EXPECT_EQ(SoundController::BOSS_LOSE, SoundController::CRY);
  EXPECT_EQ(SoundController::MENU, "BGM");
  EXPECT_EQ(SoundController::MULTI_COIN, "Colect many coin");
}

}  // namespace
