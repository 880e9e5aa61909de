// Writes a short synthesized WAV for every clip name the game plays. The sound of each name
// is derived from a fixed hash of the name, so the same build always writes the same bytes.
//
// Usage: generate_sounds OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SoundNames.h"

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.6;  // headroom so several cues can overlap without clipping

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Cue {
  Wave wave = Wave::Sine;
  double startHz = 440.0;
  double endHz = 440.0;
  double seconds = 0.3;
  double attack = 0.01;  // seconds
  double vibratoHz = 0.0;
};

std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Small deterministic generator for noise and per-name choices.
struct Lcg {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
  double Unit() { return (Next() >> 8) / 16777216.0; }
};

double Oscillator(Wave wave, double phase, Lcg& noise) {
  double cycle = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * cycle);
    case Wave::Square:
      return cycle < 0.5 ? 0.7 : -0.7;
    case Wave::Triangle:
      return 4.0 * std::fabs(cycle - 0.5) - 1.0;
    case Wave::Saw:
      return (2.0 * cycle - 1.0) * 0.7;
    case Wave::Noise:
      return noise.Unit() * 2.0 - 1.0;
  }
  return 0.0;
}

// Renders one tone into out, starting at sample offset `at`; the envelope falls to zero at
// its end so tones join without clicks.
void RenderTone(const Cue& cue, std::size_t at, std::vector<double>& out, Lcg& noise) {
  auto count = static_cast<std::size_t>(cue.seconds * kSampleRate);
  if (out.size() < at + count) out.resize(at + count, 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double progress = static_cast<double>(i) / static_cast<double>(count);
    double hz = cue.startHz + (cue.endHz - cue.startHz) * progress;
    if (cue.vibratoHz > 0.0) hz *= 1.0 + 0.03 * std::sin(2.0 * kPi * cue.vibratoHz * t);
    phase += hz / kSampleRate;
    double rise = cue.attack > 0.0 ? std::min(1.0, t / cue.attack) : 1.0;
    double fall = std::pow(1.0 - progress, 1.5);
    out[at + i] += Oscillator(cue.wave, phase, noise) * rise * fall;
  }
}

std::vector<double> SynthesizeEffect(std::string_view name) {
  Lcg pick{HashName(name)};
  Cue cue;
  cue.wave = static_cast<Wave>(pick.Next() % 5);
  cue.startHz = 220.0 * std::pow(2.0, pick.Unit() * 2.5);  // 220 Hz .. ~1245 Hz
  double sweep = std::pow(2.0, pick.Unit() * 2.0 - 1.0);   // an octave down .. up
  cue.endHz = cue.startHz * sweep;
  cue.seconds = 0.15 + pick.Unit() * 0.45;
  cue.attack = 0.002 + pick.Unit() * 0.04;
  cue.vibratoHz = pick.Next() % 3 == 0 ? 5.0 + pick.Unit() * 10.0 : 0.0;
  std::vector<double> samples;
  Lcg noise{HashName(name) ^ 0x9e3779b9u};
  RenderTone(cue, 0, samples, noise);
  // Some cues get a second, higher tone to tell them apart further.
  if (pick.Next() % 2 == 0) {
    Cue echo = cue;
    echo.startHz *= 1.5;
    echo.endHz *= 1.5;
    echo.seconds *= 0.6;
    RenderTone(echo, static_cast<std::size_t>(cue.seconds * 0.4 * kSampleRate), samples, noise);
  }
  return samples;
}

// A two-note chime that rises a semitone with every combo step.
std::vector<double> SynthesizeCombo(int combo) {
  double base = 523.25 * std::pow(2.0, (combo - 1) / 12.0);
  std::vector<double> samples;
  Lcg noise{static_cast<std::uint32_t>(combo)};
  RenderTone({Wave::Triangle, base, base, 0.12, 0.003, 0.0}, 0, samples, noise);
  RenderTone({Wave::Sine, base * 1.5, base * 1.5, 0.25, 0.003, 0.0}, static_cast<std::size_t>(0.08 * kSampleRate),
             samples, noise);
  return samples;
}

// A four-second loop: a melody over a pentatonic scale with a bass note on every beat.
std::vector<double> SynthesizeMusic(std::string_view name) {
  static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  Lcg pick{HashName(name)};
  double root = 196.0 * std::pow(2.0, (pick.Next() % 7) / 12.0);
  auto melodyWave = static_cast<Wave>(pick.Next() % 4);  // no noise in music
  constexpr int kBeats = 8;
  constexpr double kBeatSeconds = 0.5;
  constexpr int kNotesPerBeat = 2;
  const double noteSeconds = kBeatSeconds / kNotesPerBeat;
  std::vector<double> samples(static_cast<std::size_t>(kBeats * kBeatSeconds * kSampleRate), 0.0);
  Lcg noise{HashName(name)};
  for (int note = 0; note < kBeats * kNotesPerBeat; ++note) {
    double hz = root * 2.0 * std::pow(2.0, kScale[pick.Next() % 8] / 12.0);
    auto at = static_cast<std::size_t>(note * noteSeconds * kSampleRate);
    RenderTone({melodyWave, hz, hz, noteSeconds, 0.01, 0.0}, at, samples, noise);
  }
  for (int beat = 0; beat < kBeats; ++beat) {
    double hz = root * 0.5 * (beat % 4 == 3 ? 1.5 : 1.0);
    auto at = static_cast<std::size_t>(beat * kBeatSeconds * kSampleRate);
    RenderTone({Wave::Sine, hz, hz, kBeatSeconds, 0.005, 0.0}, at, samples, noise);
  }
  // Tones never ring past the end, so the loop closes without a gap or a click.
  samples.resize(static_cast<std::size_t>(kBeats * kBeatSeconds * kSampleRate));
  return samples;
}

std::vector<double> Synthesize(const std::string& name) {
  for (int combo = 1; combo <= sound_names::kComboCount; ++combo) {
    if (name == sound_names::ComboClipName(combo)) return SynthesizeCombo(combo);
  }
  if (sound_names::IsMusic(name)) return SynthesizeMusic(name);
  return SynthesizeEffect(name);
}

void PutLe(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// 16-bit mono PCM, normalized to the same peak for every clip.
std::string EncodeWav(const std::vector<double>& samples) {
  double loudest = 1e-9;
  for (double s : samples) loudest = std::max(loudest, std::fabs(s));
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string bytes = "RIFF";
  PutLe(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLe(bytes, 16, 4);
  PutLe(bytes, 1, 2);  // PCM
  PutLe(bytes, 1, 2);  // mono
  PutLe(bytes, kSampleRate, 4);
  PutLe(bytes, kSampleRate * 2, 4);
  PutLe(bytes, 2, 2);
  PutLe(bytes, 16, 2);
  bytes += "data";
  PutLe(bytes, dataBytes, 4);
  for (double s : samples) {
    auto value = static_cast<std::int16_t>(std::lround(s / loudest * kPeak * 32767.0));
    PutLe(bytes, static_cast<std::uint16_t>(value), 2);
  }
  return bytes;
}

// Leaves an up-to-date file alone so builds that depend on it are not redone.
bool WriteIfChanged(const std::filesystem::path& file, const std::string& bytes) {
  {
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && old == bytes) return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  for (const std::string& name : sound_names::AllClipNames()) {
    std::filesystem::path file = dir / (name + ".wav");
    if (!WriteIfChanged(file, EncodeWav(Synthesize(name)))) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
