/*
 * Holds the table of sound names and the generated Ogg files to each other, then measures the
 * sounds themselves. The measuring tests fetch clips through a cache that decodes an Ogg into one
 * float vector per channel, so a clip used by several tests is decoded once. Small functions turn
 * those samples into a peak, a loudness in dB or a fundamental frequency, which the tests compare
 * with fixed limits. The last test leaves that decoder aside and loads the same names through the
 * engine's audio classes.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include "SoundLevels.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "foundation/SoundNames.h"

namespace {

const std::filesystem::path kSoundFolder =
    std::filesystem::path(CAPY_BINARY_DIR) / "generated" / "assets" / "AudioClip";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SoundNamesTest, TableHoldsEveryComboAndEachFieldOnce) {
  std::set<std::string_view> fields;
  for (const auto& role : sound_names::kClipRoles) {
    // insert() reports false in its second member when the field was already there, so a repeated
    // field fails here by name.
    EXPECT_TRUE(fields.insert(role.field).second) << role.field;
  }
  auto names = sound_names::AllClipNames();
  for (int combo = 1; combo <= sound_names::kComboCount; ++combo) {
    std::string name = sound_names::ComboClipName(combo);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(sound_names::ComboClipName(7), "combo_07");
  // A set drops duplicates, so equal sizes mean that no clip name occurs twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

struct Clip {
  int channels = 0;
  long rate = 0;
  std::vector<std::vector<float>> samples;  // one vector per channel
  std::size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / static_cast<double>(rate) : 0.0; }
};

// Gives nullopt both when the file cannot be opened as Ogg Vorbis and when decoding breaks off
// with an error, so a damaged file is not mistaken for a shorter clip.
std::optional<Clip> DecodeOgg(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vorbis, -1);
  Clip clip;
  clip.channels = info->channels;
  clip.rate = info->rate;
  clip.samples.resize(static_cast<std::size_t>(clip.channels));
  int section = 0;
  float** pcm = nullptr;
  long read = 0;
  // A positive result is the number of frames decoded for each channel, zero is the end and a
  // negative one an error. The buffers behind pcm belong to the decoder and are reused by the next
  // call, so the samples are copied out at once.
  while ((read = ov_read_float(&vorbis, &pcm, 4096, &section)) > 0) {
    for (int c = 0; c < clip.channels; ++c)
      clip.samples[static_cast<std::size_t>(c)].insert(clip.samples[static_cast<std::size_t>(c)].end(), pcm[c],
                                                       pcm[c] + read);
  }
  // Clearing comes before the error check so that both ways out release the file. The channel
  // count and rate were copied earlier because info points into the decoder's state.
  ov_clear(&vorbis);
  if (read < 0) return std::nullopt;
  return clip;
}

// Averages the channels rather than adding them, so the mix stays within the range of its inputs:
// 0.5 and 0.3 give 0.4, while 0.5 and -0.5 cancel to 0.
std::vector<double> Mono(const Clip& clip) {
  std::vector<double> mono(clip.frames(), 0.0);
  for (const std::vector<float>& channel : clip.samples) {
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] += channel[i] / clip.channels;
  }
  return mono;
}

double Peak(const Clip& clip) {
  double peak = 0.0;
  for (const std::vector<float>& channel : clip.samples) {
    for (float s : channel) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  }
  return peak;
}

// Takes a mean square, not an RMS, hence the factor 10 instead of 20: an RMS of 0.1 is a mean
// square of 0.01, or -20 dB. The floor of 1e-20 makes silence -200 dB instead of minus infinity.
double Db(double meanSquare) { return 10.0 * std::log10(std::max(meanSquare, 1e-20)); }

double WholeRmsDb(const Clip& clip) {
  double sum = 0.0;
  for (const std::vector<float>& channel : clip.samples) {
    for (float s : channel) sum += static_cast<double>(s) * s;
  }
  // Divides by the samples of all channels together; the minimum of 1 keeps an empty clip from
  // dividing by zero.
  return Db(sum / static_cast<double>(std::max<std::size_t>(1, clip.frames() * clip.samples.size())));
}

// RMS of the loudest window of the mono mix (the whole clip when it is shorter), in dBFS.
double LoudestWindowDb(const Clip& clip, double windowSeconds) {
  const std::vector<double> mono = Mono(clip);
  const auto window = std::min(mono.size(), static_cast<std::size_t>(windowSeconds * clip.rate));
  double loudest = 0.0;
  // Windows overlap by about seven eighths, so a short loud moment is not split between two of
  // them. The added 1 keeps the step above zero for tiny windows; a window of 4410 samples moves
  // on by 552.
  for (std::size_t start = 0; start + window <= mono.size(); start += window / 8 + 1) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + window; ++i) sum += mono[i] * mono[i];
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return Db(loudest);
}

// Fundamental frequency of a stretch of samples by the YIN difference function: the first lag
// whose normalised difference dips under the threshold, refined between its neighbours.
double FundamentalHz(const std::vector<double>& samples, std::size_t from, long rate) {
  constexpr std::size_t kWindow = 2048;
  constexpr std::size_t kMaxLag = 1000;  // 44 Hz at 44.1 kHz
  constexpr double kThreshold = 0.15;
  // The furthest sample read is from + 2047 + 999, so a stretch too short for that gives 0, which
  // callers take as no pitch found.
  if (samples.size() < from + kWindow + kMaxLag) return 0.0;
  std::vector<double> normalised(kMaxLag, 1.0);
  double running = 0.0;
  for (std::size_t lag = 1; lag < kMaxLag; ++lag) {
    double difference = 0.0;
    for (std::size_t i = from; i < from + kWindow; ++i) {
      const double d = samples[i] - samples[i + lag];
      difference += d * d;
    }
    running += difference;
    // Divides the difference by the mean of the differences up to this lag. Small lags always
    // match themselves fairly well, and this keeps them near 1 instead of looking like a period.
    // In silence running stays 0 and the value 1 means no match.
    normalised[lag] = running > 0.0 ? difference * static_cast<double>(lag) / running : 1.0;
  }
  // Starting at lag 20 limits the result to about 2205 Hz at 44.1 kHz.
  for (std::size_t lag = 20; lag + 1 < kMaxLag; ++lag) {
    // The first dip is taken, not the deepest: twice the period matches just as well and would
    // give a pitch an octave too low. From the threshold the search walks on down to the bottom of
    // that dip.
    if (normalised[lag] >= kThreshold) continue;
    while (lag + 1 < kMaxLag && normalised[lag + 1] < normalised[lag]) ++lag;
    const double before = normalised[lag - 1], at = normalised[lag], after = normalised[lag + 1];
    const double curve = before - 2.0 * at + after;
    // Puts the minimum of a parabola through the three points between whole lags. With 0.10, 0.04
    // and 0.06 the curve is 0.08 and the offset 0.25, so lag 84 becomes 84.25, or about 523.4 Hz
    // at 44.1 kHz instead of 525. A flat curve leaves the lag as it is.
    const double offset = curve > 0.0 ? 0.5 * (before - after) / curve : 0.0;
    return static_cast<double>(rate) / (static_cast<double>(lag) + offset);
  }
  return 0.0;
}

// Positive when toHz is the higher: 440 to 880 gives 12.
double Semitones(double fromHz, double toHz) { return 12.0 * std::log2(toHz / fromHz); }

// Each clip is decoded once for all the tests.
const std::optional<Clip>& LoadClip(const std::string& name) {
  static std::map<std::string, std::optional<Clip>> decoded;
  auto found = decoded.find(name);
  // A failed decode is stored as nullopt too and is not tried again. References handed out stay
  // valid as the map grows, because std::map does not move its elements.
  if (found == decoded.end()) found = decoded.emplace(name, DecodeOgg(kSoundFolder / (name + ".ogg"))).first;
  return found->second;
}

TEST(GeneratedSoundsTest, EveryClipNameHasADistinctOggOfItsKind) {
  std::set<std::string> contents;
  for (const std::string& name : sound_names::AllClipNames()) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(kSoundFolder / (name + ".ogg"));
    ASSERT_FALSE(bytes.empty()) << "missing";
    EXPECT_FALSE(std::filesystem::exists(kSoundFolder / (name + ".wav"))) << "a stale WAV would be played instead";
    const std::optional<Clip>& clip = LoadClip(name);
    ASSERT_TRUE(clip) << "not Ogg Vorbis";
    EXPECT_EQ(clip->rate, sound_levels::kSampleRate);
    if (sound_names::IsMusic(name)) {
      EXPECT_EQ(clip->channels, 2);
      EXPECT_LT(bytes.size(), 3u * 1024u * 1024u);
    } else {
      EXPECT_EQ(clip->channels, 1);
      EXPECT_GT(clip->seconds(), 0.05);
      EXPECT_LT(clip->seconds(), 3.0);
      EXPECT_LT(bytes.size(), 100u * 1024u);
    }
    // Comparing the second halves ignores the start of the file, where Vorbis keeps its headers,
    // so a difference there alone does not count as a different sound.
    EXPECT_TRUE(contents.insert(bytes.substr(bytes.size() / 2)).second) << "sounds the same as another clip";
  }
}

// Cues are measured at their loudest moment, music over its whole loop.
TEST(GeneratedSoundsTest, EveryClipIsAudibleUnclippedAndAtItsLoudness) {
  for (const std::string& name : sound_names::AllClipNames()) {
    SCOPED_TRACE(name);
    const std::optional<Clip>& clip = LoadClip(name);
    ASSERT_TRUE(clip);
    const bool music = sound_names::IsMusic(name);
    const double loudness = music ? WholeRmsDb(*clip) : LoudestWindowDb(*clip, sound_levels::kCueWindowSeconds);
    const double target = music ? sound_levels::kMusicLoudnessDb : sound_levels::kCueLoudnessDb;
    EXPECT_GT(Peak(*clip), 0.05) << "silent";
    EXPECT_LT(Peak(*clip), 1.0) << "clips";
    EXPECT_NEAR(loudness, target, 2.0) << "loudness in dBFS";
  }
  // Compares the two targets, not measured clips, which may each lie up to 2 dB off their target.
  EXPECT_LE(sound_levels::kMusicLoudnessDb, sound_levels::kCueLoudnessDb - 3.0) << "music sits under the cues";
}

double RmsDb(const std::vector<double>& samples, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += samples[i] * samples[i];
  return Db(sum / static_cast<double>(std::max<std::size_t>(1, count)));
}

// The loop point must not click: the jump from the last sample back to the first is no larger
// than the largest jump between neighbouring samples within 10 ms either side of it, and never
// more than 2% of full scale. Nor may it leave a gap: what rings at the end of the loop rings
// on into its start, so its first millisecond is at most 10 dB quieter than its last.
TEST(GeneratedSoundsTest, MusicLoopsForAMinuteAndJoinsWithoutAStepOrAGap) {
  for (std::string_view name : sound_names::kMusicClips) {
    SCOPED_TRACE(name);
    const std::optional<Clip>& clip = LoadClip(std::string(name));
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->seconds(), 60.0);
    const auto edge = static_cast<std::size_t>(0.01 * static_cast<double>(clip->rate));
    // Keeps the two stretches examined below from overlapping; at 44.1 kHz an edge is 441 samples.
    ASSERT_GT(clip->frames(), 2 * edge);
    // Channels are checked one by one, since opposite steps in two channels would cancel in a mono
    // mix.
    for (const std::vector<float>& channel : clip->samples) {
      double neighbourStep = 0.0;
      for (std::size_t i = 0; i + 1 < edge; ++i) {
        neighbourStep = std::max(neighbourStep, static_cast<double>(std::fabs(channel[i + 1] - channel[i])));
        // The same offset counted from the end: the largest i is edge - 2, so end + 1 reaches the
        // last sample and no further.
        const std::size_t end = channel.size() - edge + i;
        neighbourStep = std::max(neighbourStep, static_cast<double>(std::fabs(channel[end + 1] - channel[end])));
      }
      const double joinStep = std::fabs(channel.front() - channel.back());
      EXPECT_LE(joinStep, neighbourStep) << "the step at the loop point";
      EXPECT_LT(joinStep, 0.02);
    }
    const std::vector<double> mono = Mono(*clip);
    const auto millisecond = static_cast<std::size_t>(0.001 * static_cast<double>(clip->rate));
    EXPECT_GT(RmsDb(mono, 0, millisecond), RmsDb(mono, mono.size() - millisecond, millisecond) - 10.0)
        << "the start of the loop, in dB against its end";
  }
}

TEST(GeneratedSoundsTest, ComboStepsClimbInTuneAScaleDegreeAtATime) {
  std::vector<double> pitches;
  for (int combo = 1; combo <= sound_names::kComboCount; ++combo) {
    const std::string name = sound_names::ComboClipName(combo);
    const std::optional<Clip>& clip = LoadClip(name);
    ASSERT_TRUE(clip) << name;
    // Measured just past the strike of the note, where its pitch has settled.
    const double hz = FundamentalHz(Mono(*clip), static_cast<std::size_t>(0.03 * clip->rate), clip->rate);
    ASSERT_GT(hz, 0.0) << name << " has no clear pitch";
    pitches.push_back(hz);
  }
  EXPECT_NEAR(Semitones(523.25, pitches.front()), 0.0, 0.5) << "combo_01 is C5, " << pitches.front() << " Hz";
  // The assertions above leave the test at the first bad clip, so here pitches[i] belongs to combo
  // i + 1.
  for (std::size_t i = 1; i < pitches.size(); ++i) {
    const double step = Semitones(pitches[i - 1], pitches[i]);
    // A whole or a half step of the major scale, each in tune to within a quarter tone.
    EXPECT_TRUE(std::fabs(step - 1.0) < 0.5 || std::fabs(step - 2.0) < 0.5)
        << sound_names::ComboClipName(static_cast<int>(i + 1)) << " is " << step << " semitones above the one before";
  }
}

TEST(GeneratedSoundsTest, EveryClipNameLoadsByNameFromTheSoundFolder) {
  engine::Audio::OpenSilent();
  for (const std::string& name : sound_names::AllClipNames()) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioClip::FromFolder(kSoundFolder, name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->duration(), 0.0f);
  }
  engine::Audio::Close();
  engine::AudioClip::ClearCache();
}

}  // namespace
