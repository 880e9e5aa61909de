/*
 * Exercises sound playback through AudioSource, AudioClip and the Audio output, with short silent
 * WAV files written for each case. The engine is stepped by hand in fixed frames, so clip times
 * follow from the number of steps and not from the wall clock. Short clips are decoded and play on
 * mixer channels, long ones share the mixer's single music stream, and with silent output the
 * sources keep time with no mixer at all. Assertions on the mixer itself are therefore limited to
 * the runs with a device.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Seconds per engine step. Clip lengths and waits are chosen around it, usually with a frame to
// spare before or after a clip's end.
constexpr double kFrame = 0.1;

// Writes a mono 16-bit PCM file, so the data takes two bytes per sample: 0.5 seconds are 11025
// samples and 22050 bytes. The length has to be right because clip durations are checked against
// it.
void WriteSilentWav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
  std::string bytes = "RIFF";
  // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
  // machine.
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  put(36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  // The format chunk in order: its size of 16, PCM, one channel, the sample rate, bytes per
  // second, bytes per sample frame and bits per sample.
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(dataBytes, 4);
  bytes.append(dataBytes, '\0');
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every case runs twice: on the dummy driver's device and with silent output. What the
// sources report must not depend on which.
class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The 0 keeps a driver that the environment has already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain a slash, such as "StopEndsClipAndOneShots/Device",
    // which would otherwise become a subfolder. With the process id in the name, test processes
    // running side by side do not share files.
    std::replace(test.begin(), test.end(), '/', '_');
    folder_ = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(getpid()) + "_" + test);
    std::filesystem::create_directories(folder_);
    WriteSilentWav(folder_ / "blip.wav", 0.5);
    WriteSilentWav(folder_ / "chime.wav", 0.3);
    WriteSilentWav(folder_ / "tune.wav", 1.0);
    // The observer captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed. GoogleTest calls TearDown even when the assertion on opening fails.
    previousObserver_ = engine::Log::SetObserver([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors_.emplace_back(line);
    });
    if (silent()) {
      Audio::OpenSilent();
    } else {
      ASSERT_TRUE(Audio::Open()) << "the dummy driver always opens";
    }
  }

  // The engine is a member and outlives this, so sources still exist while the output closes and
  // the cache is emptied.
  void TearDown() override {
    Audio::Close();
    AudioClip::ClearCache();
    engine::Log::SetObserver(previousObserver_);
    std::filesystem::remove_all(folder_);
  }

  bool silent() const { return GetParam(); }

  std::shared_ptr<AudioClip> Clip(const std::string& name) { return AudioClip::FromFolder(folder_, name); }

  // The waking step runs before a clip is set, so nothing starts by itself. It is also a full
  // frame for sources made earlier, so create them all before calling Play when exact times
  // matter.
  AudioSource& MakeSource(const std::string& name = "Speaker") {
    auto* source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
    engine_.Step(kFrame);  // wakes the source
    return *source;
  }

  void Advance(double seconds) {
    // The small allowance absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
    // without it Advance(1.0) would take an eleventh step. A wait that is not a multiple of the
    // frame is rounded up.
    for (double passed = 0.0; passed < seconds - 1e-6; passed += kFrame) engine_.Step(kFrame);
  }

  engine::Engine engine_;
  std::filesystem::path folder_;
  std::vector<std::string> errors_;
  engine::Log::Observer previousObserver_;
};

TEST_P(AudioTest, ClipKnowsItsNameAndDuration) {
  auto clip = Clip("blip");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "blip");
  EXPECT_NEAR(clip->duration(), 0.5f, 0.01f);
  EXPECT_EQ(clip, Clip("blip")) << "loaded once, shared after";
  // Samples are decoded only with a device; in silent runs the clip still has its name and
  // duration.
  EXPECT_EQ(clip->chunk() == nullptr, silent());
}

TEST_P(AudioTest, OneShotEndsAfterItsDurationWhileLoopGoesOn) {
  AudioSource& music = MakeSource("Music");
  AudioSource& effects = MakeSource("Effects");
  music.clip = Clip("tune");
  music.loop = true;
  music.Play();
  effects.PlayOneShot(Clip("blip"));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(effects.activeOneShots(), 1);
  EXPECT_THAT(Audio::PlayingClipNames(), UnorderedElementsAre("tune", "blip"));

  // The blip lasts 0.5 seconds, so it is still listed after 0.4 and gone after 0.6. By the end 2.6
  // seconds have passed and the one-second tune has wrapped around twice, hence a time below 1.
  Advance(0.4);
  EXPECT_THAT(Audio::PlayingClipNames(), UnorderedElementsAre("tune", "blip"));
  Advance(0.2);
  EXPECT_EQ(effects.activeOneShots(), 0);
  EXPECT_THAT(Audio::PlayingClipNames(), ElementsAre("tune"));

  Advance(2.0);
  EXPECT_TRUE(music.isPlaying()) << "a loop outlasts its clip";
  EXPECT_LT(music.time(), 1.0f);
}

TEST_P(AudioTest, ClipWithoutLoopStopsAtItsEnd) {
  AudioSource& source = MakeSource();
  source.clip = Clip("blip");
  source.Play();
  Advance(0.3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.3f, 0.01f);
  Advance(0.3);
  EXPECT_FALSE(source.isPlaying());
  // Running out resets the position, so a finished source looks like a stopped one and not like a
  // paused one.
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_P(AudioTest, LoopSwitchedOnAfterPlayKeepsPlaying) {
  AudioSource& source = MakeSource();
  source.clip = Clip("blip");
  source.Play();
  // The loop flag has to be looked at while the clip runs, not just copied by Play: 1.2 seconds is
  // more than twice the blip's length.
  source.loop = true;
  Advance(1.2);
  EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioTest, OverlappingOneShotsAllCount) {
  AudioSource& source = MakeSource();
  source.PlayOneShot(Clip("blip"));
  // From here the ends are staggered: the first blip ends at 0.5 seconds, the chime at 0.4 and the
  // second blip at 0.6. The next wait reaches 0.5, leaving one, and the last reaches 0.7.
  Advance(0.1);
  source.PlayOneShot(Clip("chime"), 0.5f);
  source.PlayOneShot(Clip("blip"));
  EXPECT_EQ(source.activeOneShots(), 3);
  EXPECT_THAT(source.activeOneShotNames(), ElementsAre("blip", "chime", "blip"));
  EXPECT_FALSE(source.isPlaying()) << "one-shots are not the source's clip";
  Advance(0.4);  // the first blip is over, chime just ended
  EXPECT_THAT(source.activeOneShotNames(), ElementsAre("blip"));
  Advance(0.2);
  EXPECT_EQ(source.activeOneShots(), 0);
}

TEST_P(AudioTest, PauseHoldsThePositionAndPlayOrUnPauseCarryOn) {
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  source.Play();
  Advance(0.3);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Audio::PlayingClipNames().empty());
  Advance(2.0);
  // The two seconds spent paused do not count, so after 0.2 more the position is 0.3 + 0.2 = 0.5.
  EXPECT_NEAR(source.time(), 0.3f, 0.01f) << "a paused clip does not run out";

  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Advance(0.2);
  EXPECT_NEAR(source.time(), 0.5f, 0.01f);

  source.Pause();
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.01f) << "Play on a paused source resumes it";

  source.Play();
  EXPECT_EQ(source.time(), 0.0f) << "Play on a playing source starts over";
}

TEST_P(AudioTest, UnPauseDoesNotStartAStoppedSource) {
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  // UnPause only carries on what Pause has held; a source that was never played has nothing to
  // resume.
  source.UnPause();
  EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioTest, StopEndsClipAndOneShots) {
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  source.loop = true;
  source.Play();
  source.PlayOneShot(Clip("blip"));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.activeOneShots(), 0);
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_TRUE(Audio::PlayingClipNames().empty());
}

TEST_P(AudioTest, VolumeAndMuteAreKeptAndShownToAutomation) {
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  source.Play();
  source.volume = 0.25f;
  // Muting must not overwrite the volume, otherwise unmuting would have no value to go back to.
  source.mute = true;
  Advance(0.2);
  EXPECT_TRUE(source.isPlaying()) << "a muted source still plays";
  EXPECT_EQ(source.volume, 0.25f);
  EXPECT_TRUE(source.mute);

  // Asks the source for a single field by name and returns the variant it reported. The std::get
  // calls also check the type: volume is reported as a double, and 0.25 is exact in float and
  // double, so plain equality works.
  auto field = [&source](const char* name) {
    engine::Inspector inspector(name);
    source.Inspect(inspector);
    return inspector.value().data();
  };
  EXPECT_EQ(std::get<bool>(field("isPlaying")), true);
  EXPECT_EQ(std::get<std::string>(field("clipName")), "tune");
  EXPECT_EQ(std::get<double>(field("volume")), 0.25);
  EXPECT_EQ(std::get<bool>(field("loop")), false);
  EXPECT_EQ(std::get<bool>(field("streamed")), false);
}

TEST_P(AudioTest, PlayOnAwakeStartsTheClipWhenEnabled) {
  // Between BeginBuild and EndBuild the clip can be set before the source wakes. MakeSource would
  // not do here, because it wakes the source while it has no clip.
  engine_.BeginBuild();
  auto* source = engine::GameObject::Create("Jingle")->AddComponent<AudioSource>();
  source->clip = Clip("blip");
  engine_.EndBuild();
  EXPECT_TRUE(source->isPlaying());

  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "deactivating the object stops its sound";
}

TEST_P(AudioTest, MissingClipLogsOnceAndPlaysNothing) {
  AudioSource& source = MakeSource();
  source.clip = Clip("no_such_sound");
  EXPECT_EQ(source.clip, nullptr);
  EXPECT_EQ(Clip("no_such_sound"), nullptr);
  // Three lookups of the same missing name in this case yield a single line, so a failed lookup
  // has to be remembered just like a successful one.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_THAT(errors_[0], ::testing::HasSubstr("no_such_sound"));

  source.Play();
  source.PlayOneShot(nullptr);
  source.PlayOneShot(Clip("no_such_sound"));
  Advance(0.2);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.activeOneShots(), 0);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_P(AudioTest, UnreadableClipLogsOnceAndPlaysNothing) {
  std::ofstream(folder_ / "broken.wav") << "not a sound";
  AudioSource& source = MakeSource();
  source.clip = Clip("broken");
  // The file exists, so the clip object is created even though its content is useless. Callers
  // therefore cannot take a non-null clip as proof that it will play.
  ASSERT_NE(source.clip, nullptr);
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.activeOneShots(), 0);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_P(AudioTest, ClipNamesCannotReachOutOfTheFolder) {
  // The name climbs from the given folder to the one holding blip.wav. The answer is null with one
  // error line, as for a clip that cannot be found.
  EXPECT_EQ(AudioClip::FromFolder(folder_ / "sub", "../blip"), nullptr);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_P(AudioTest, SourcesKeepTheirStateWhenTheOutputCloses) {
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  source.loop = true;
  source.Play();
  Advance(0.3);
  // Closing freezes the clock but not the state: the source still reports that it plays, and its
  // time stays at 0.3 through another second of steps. TearDown closes once more, so closing twice
  // has to work.
  Audio::Close();
  EXPECT_TRUE(source.isPlaying());
  Advance(1.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.3f, 0.01f);
}

TEST_P(AudioTest, VoicesHoldMixerChannelsOnlyWhilePlaying) {
  if (silent()) GTEST_SKIP() << "no mixer without a device";
  AudioSource& source = MakeSource();
  source.clip = Clip("tune");
  source.loop = true;
  source.Play();
  EXPECT_EQ(Mix_Playing(-1), 1);
  source.Pause();
  // A paused voice keeps its channel, so that it can carry on from there; only stopping gives the
  // channel back.
  EXPECT_EQ(Mix_Paused(-1), 1);
  source.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);

  // More one-shots than channels: the extra ones keep time unheard, and every channel
  // comes back once they are over.
  for (int i = 0; i < Audio::kChannelCount + 8; ++i) source.PlayOneShot(Clip("chime"));
  EXPECT_EQ(source.activeOneShots(), Audio::kChannelCount + 8);
  Advance(0.4);
  EXPECT_EQ(source.activeOneShots(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Filling every channel again proves that none was lost to the earlier overflow; a single leaked
  // one would make the count fall short.
  for (int i = 0; i < Audio::kChannelCount; ++i) source.PlayOneShot(Clip("tune"));
  EXPECT_EQ(Mix_Playing(-1), Audio::kChannelCount);
}

// ---------------------------------------------------------------- long clips stream

// What the mixer's one music stream does now; silent output has no mixer to ask.
struct MusicStream {
  // Stays true while the music is paused, because the mixer counts a paused stream as playing; a
  // held track is therefore {true, true, volume}.
  bool playing = false;
  bool paused = false;
  int volume = 0;
  bool operator==(const MusicStream&) const = default;
};

// Passing -1 asks for the music volume without changing it.
MusicStream StreamNow() { return {Mix_PlayingMusic() != 0, Mix_PausedMusic() != 0, Mix_VolumeMusic(-1)}; }

// Lets GoogleTest print readable values when a comparison of two streams fails.
std::ostream& operator<<(std::ostream& out, const MusicStream& stream) {
  return out << "{playing " << stream.playing << ", paused " << stream.paused << ", volume " << stream.volume << "}";
}

TEST_P(AudioTest, LongClipsStreamAndShortOnesAreDecoded) {
  // Twelve seconds is long enough to be streamed, while the one-second tune is decoded. A clip
  // uses either a chunk or a music handle, never both, and in silent runs it has neither.
  WriteSilentWav(folder_ / "theme.wav", 12.0);
  auto theme = Clip("theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->streamed());
  EXPECT_NEAR(theme->duration(), 12.0f, 0.01f) << "measured the same with or without a device";
  EXPECT_EQ(theme->chunk(), nullptr) << "a streamed clip holds no samples";
  EXPECT_EQ(theme->music() == nullptr, silent());
  EXPECT_FALSE(Clip("tune")->streamed());
  EXPECT_EQ(Clip("tune")->music(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

TEST_P(AudioTest, StreamedMusicLoopsPausesAndResumesOnTheMusicStream) {
  WriteSilentWav(folder_ / "theme.wav", 12.0);
  AudioSource& source = MakeSource();
  source.clip = Clip("theme");
  source.loop = true;
  source.volume = 0.5f;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  if (!silent()) {
    // Volume 0.5 maps to half of the mixer's maximum, 64 of 128.
    EXPECT_EQ(StreamNow(), (MusicStream{true, false, MIX_MAX_VOLUME / 2}));
    EXPECT_EQ(Mix_Playing(-1), 0) << "music takes no effect channel";
  }

  // 12.5 seconds into a 12-second loop is position 0.5. The pause below holds it there, and 0.2
  // seconds after resuming it is 0.7.
  Advance(12.5);
  EXPECT_TRUE(source.isPlaying()) << "the loop comes round";
  EXPECT_NEAR(source.time(), 0.5f, 0.05f);
  if (!silent()) {
    EXPECT_TRUE(StreamNow().playing);
  }

  source.Pause();
  Advance(1.0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.05f);
  if (!silent()) {
    EXPECT_EQ(StreamNow(), (MusicStream{true, true, MIX_MAX_VOLUME / 2}));
  }

  source.Play();  // on a paused source: carries on
  source.mute = true;
  Advance(0.2);
  EXPECT_NEAR(source.time(), 0.7f, 0.05f);
  if (!silent()) {
    // Mute shows up as a mixer volume of 0 while the stream keeps running, so the music continues
    // from the right place once it is unmuted.
    EXPECT_EQ(StreamNow(), (MusicStream{true, false, 0}));
  }

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  if (!silent()) {
    EXPECT_FALSE(StreamNow().playing);
  }
}

TEST_P(AudioTest, StreamedMusicWithoutLoopEndsWithItsTrack) {
  WriteSilentWav(folder_ / "theme.wav", 10.5);
  AudioSource& source = MakeSource();
  source.clip = Clip("theme");
  source.Play();
  // The track lasts 10.5 seconds, so it still plays at 10.3 and is over at 10.6.
  Advance(10.3);
  EXPECT_TRUE(source.isPlaying());
  Advance(0.3);
  EXPECT_FALSE(source.isPlaying());
  if (!silent()) {
    EXPECT_FALSE(StreamNow().playing);
  }
}

// The mixer has one music stream: the track started last has it, and the voice that lost
// it neither pauses nor takes back the new track.
TEST_P(AudioTest, SwitchingTracksHandsTheMusicStreamOver) {
  WriteSilentWav(folder_ / "theme.wav", 10.0);
  WriteSilentWav(folder_ / "other_theme.wav", 11.0);
  AudioSource& menu = MakeSource("Menu");
  AudioSource& run = MakeSource("Run");
  menu.clip = Clip("theme");
  menu.loop = true;
  menu.Play();
  // Changing the clip takes effect at the next Play, which starts the new track in place of the
  // old one; only the new name is listed afterwards.
  menu.clip = Clip("other_theme");
  menu.Play();
  EXPECT_THAT(Audio::PlayingClipNames(), ElementsAre("other_theme"));
  if (!silent()) {
    EXPECT_EQ(StreamNow(), (MusicStream{true, false, MIX_MAX_VOLUME}));
  }

  run.clip = Clip("theme");
  run.loop = true;
  run.volume = 0.25f;
  // A different source now takes the stream over, and its volume of 0.25 sets the mixer to 32 of
  // 128. That number serves below as the sign of who owns the stream.
  run.Play();
  Advance(0.2);
  EXPECT_TRUE(menu.isPlaying()) << "the voice that lost the stream keeps its time";
  if (!silent()) {
    EXPECT_EQ(StreamNow(), (MusicStream{true, false, MIX_MAX_VOLUME / 4}));
  }

  menu.Pause();
  if (!silent()) {
    EXPECT_FALSE(StreamNow().paused) << "pausing the old voice leaves the new track alone";
  }
  // Resuming the old voice must not claim the stream: its full volume would replace the quarter
  // volume checked after the wait.
  menu.UnPause();
  Advance(11.0);  // the old voice loops around, the new one too
  if (!silent()) {
    EXPECT_EQ(StreamNow(), (MusicStream{true, false, MIX_MAX_VOLUME / 4}));
  }

  run.Stop();
  menu.Stop();
  if (!silent()) {
    EXPECT_FALSE(StreamNow().playing);
  }
}

// Headers that promise a long Ogg Vorbis track with nothing decodable behind them: the
// length comes from the file's first and last pages alone, and the mixer refuses the rest.
TEST_P(AudioTest, BrokenStreamLogsOnceAndStaysSilent) {
  std::string bytes = "OggS";
  bytes.append(22, '\0');
  bytes.push_back('\1');   // one segment
  // The escape is octal: 36 is 30 in decimal.
  bytes.push_back('\36');  // of 30 bytes: the identification packet
  bytes += "\1vorbis";
  bytes.append(4, '\0');                    // version
  bytes.push_back('\1');                    // one channel
  // 44100 is hex AC44, stored lowest byte first. The explicit length of 4 is needed because the
  // two zero bytes would otherwise end the string early.
  bytes += std::string("\x44\xac\0\0", 4);  // 44100 Hz
  bytes.append(13, '\0');
  bytes.append(100000, 'x');  // more than the tail that is read for the last page
  std::string last = "OggS";
  last.append(2, '\0');
  // The last page states the total number of samples, and 882000 samples at 44100 per second give
  // the 20 seconds expected below.
  const std::uint64_t samples = 44100ull * 20;
  for (int i = 0; i < 8; ++i) last.push_back(static_cast<char>((samples >> (8 * i)) & 0xff));
  last.append(13, '\0');
  std::ofstream(folder_ / "broken_theme.ogg", std::ios::binary) << bytes << last;

  AudioSource& source = MakeSource();
  source.clip = Clip("broken_theme");
  ASSERT_NE(source.clip, nullptr);
  source.loop = true;
  source.Play();
  Advance(0.2);
  // Without a device nothing tries to decode the file, so the promised length stands and no error
  // appears. With one, the failure shows when the music is loaded for playing, and it has to be
  // logged once even though the source is set to loop.
  if (silent()) {
    EXPECT_NEAR(source.clip->duration(), 20.0f, 0.01f);
    EXPECT_TRUE(errors_.empty());
  } else {
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(StreamNow().playing);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], ::testing::HasSubstr("broken_theme"));
  }
}

// The game's own music is long enough to stream; its cues are not.
TEST_P(AudioTest, GameMusicStreamsAndCuesAreDecoded) {
  // Reads the sounds generated in the build folder, so those must have been produced before this
  // case can pass.
  const std::filesystem::path sounds = std::filesystem::path(CAPY_BINARY_DIR) / "generated/assets/AudioClip";
  for (const char* track : {"BGM", "CapySongNormal", "Car"}) {
    SCOPED_TRACE(track);
    auto clip = AudioClip::FromFolder(sounds, track);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->streamed());
    EXPECT_GT(clip->duration(), 60.0f);
    EXPECT_EQ(clip->music() == nullptr, silent());
  }
  auto tap = AudioClip::FromFolder(sounds, "10_ButtonTap");
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->streamed());
  EXPECT_EQ(tap->chunk() == nullptr, silent());
  EXPECT_TRUE(errors_.empty());
}

// The parameter is the value of silent(): false runs with a device, true without. The names
// returned here end the test names and thereby the folder names.
INSTANTIATE_TEST_SUITE_P(Output, AudioTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Silent" : "Device"; });

TEST(AudioOutputTest, NoDeviceRunsSilentWithOneErrorLine) {
  const char* previousDriver = std::getenv("SDL_AUDIODRIVER");
  // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
  // returned. Afterwards the pointer only tells whether the variable was set.
  std::string restore = previousDriver ? previousDriver : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  int errors = 0;
  auto previous = engine::Log::SetObserver([&errors](engine::Log::Level level, std::string_view) {
    if (level == engine::Log::Level::Error) ++errors;
  });
  // Open returns false, yet the output counts as open: it falls back to silence, so sources keep
  // working and merely get no channel, shown by -1.
  EXPECT_FALSE(Audio::Open());
  EXPECT_TRUE(Audio::isOpen());
  EXPECT_TRUE(Audio::isSilent());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Audio::AcquireChannel(), -1);
  Audio::Close();
  engine::Log::SetObserver(previous);
  if (previousDriver) {
    setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
  } else {
    // The variable must not keep the bad name, because the fixture's SetUp leaves an existing
    // value alone and later device cases in this process would fail to open.
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
