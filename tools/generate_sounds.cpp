// Writes every clip the game plays as Ogg Vorbis. The music loops are the MIDI scores of
// MUSIC_DIR rendered through a General MIDI soundfont; each cue is a short phrase on the
// soundfont's instruments, some with a layer of plain synthesis, designed in the table below.
// Nothing is random and the Ogg stream numbers are fixed, so the same sources give the same
// bytes; files whose bytes did not change are left alone.
//
// Usage: generate_sounds SOUNDFONT MUSIC_DIR OUTPUT_DIR

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include "GeneralMidi.h"
#include "NameHash.h"
#include "SoundLevels.h"
#include "foundation/SoundNames.h"

namespace {

namespace fs = std::filesystem;

// Synthesizer, tone arithmetic and encoder all take this one rate, so a frame index means the same
// moment in each of them.
constexpr int kRate = sound_levels::kSampleRate;
constexpr double kPi = 3.14159265358979323846;
// FluidSynth counts channels from 0, so the General MIDI percussion channel 10 is number 9 here.
constexpr int kDrumChannel = 9;
constexpr int kBlockFrames = 64;
// What rings on after the last note of a cue, and after the end of a music loop.
constexpr double kCueTailSeconds = 1.2;
// This is also the shortest loop RenderMusic accepts, because the tail has to fit inside the loop
// it is folded onto.
constexpr double kMusicTailSeconds = 4.0;
constexpr double kCueFadeInSeconds = 0.002;
constexpr double kCueFadeOutSeconds = 0.02;
constexpr double kCueSilence = 1e-3;  // 60 dB under its peak: where a cue's tail is cut

// ---------------------------------------------------------------- the cues

// A note's program when it plays on the percussion kit of channel 10.
constexpr int kDrums = -1;

// Times count from the start of the cue. On the percussion kit the key picks an instrument instead
// of a pitch.
struct Note {
  double at;  // seconds
  double length;
  int key;
  int velocity;
};

// A bend of the part's pitch, in semitones, reached linearly at a time.
struct Bend {
  // Times count from the start of the cue, not of a note, and a part's bends must be listed in
  // ascending time. The last value stays in force to the end of the cue.
  double at;
  double semitones;
};

// A melodic part gets a channel of its own, so its bends and reverb leave the other parts alone.
// All percussion parts of a cue share one channel, where the last part's settings hold.
struct Part {
  int program;  // kDrums for the percussion kit
  std::vector<Note> notes = {};
  std::vector<Bend> bends = {};
  int reverb = 30;  // the channel's reverb send, 0..127
};

// Sine is a bare tone, Warm adds the second and third harmonics, and Noise is filtered noise that
// takes only startHz from the three pitches, as its cut-off.
enum class Wave { Sine, Warm, Noise };

// A synthesized tone whose pitch moves through startHz, middleHz (halfway) and endHz.
struct Tone {
  Wave wave = Wave::Sine;
  double at = 0.0;
  double seconds = 0.2;
  double startHz = 440.0;
  double middleHz = 440.0;
  double endHz = 440.0;
  double gain = 0.5;
  // Seconds of linear rise from silence; AddTone puts a tiny floor under it, so 0 is allowed.
  double attack = 0.005;
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // fraction of the pitch
  // The exponent runs over the tone's whole length, whatever that is: 3.0 brings the level down to
  // e^-3, about 5 percent, near the end.
  double decay = 3.0;         // how quickly it fades: 0 holds, larger falls sooner
};

// The clip name is a view that owns nothing, so its text must outlive the design. Literals do, and
// the combo names are kept in a static list for that reason.
struct CueDesign {
  std::string_view clip;
  std::string_view what;
  std::vector<Part> parts;
  std::vector<Tone> tones;
};

// The middle pitch is the mean of both ends, which makes the two halves of PitchAt one straight
// line. A caller wanting a curve sets middleHz afterwards, as Meow does.
Tone Glide(double at, double seconds, double startHz, double endHz, double gain, double decay = 3.0) {
  Tone tone;
  tone.at = at;
  tone.seconds = seconds;
  tone.startHz = startHz;
  tone.middleHz = (startHz + endHz) / 2.0;
  tone.endHz = endHz;
  tone.gain = gain;
  tone.decay = decay;
  return tone;
}

// Start and end are the same because the filter's cut-off does not move; AddTone reads it from
// startHz.
Tone Noise(double at, double seconds, double cutoffHz, double gain, double attack) {
  Tone tone = Glide(at, seconds, cutoffHz, cutoffHz, gain, 2.0);
  tone.wave = Wave::Noise;
  tone.attack = attack;
  return tone;
}

// Takes the tone by value and returns the changed copy, so it can be wrapped around Glide or Noise
// inside the table.
Tone Wobble(Tone tone, double hz, double depth) {
  tone.vibratoHz = hz;
  tone.vibratoDepth = depth;
  return tone;
}

// Spacing sets when each note starts and length how long it is held, independently. The harp run
// of "unlock" starts a note every 0.06 s and holds each for 0.5 s, so the notes pile up into a
// chord.
std::vector<Note> Run(std::initializer_list<int> keys, double start, double spacing, double length, int velocity) {
  std::vector<Note> notes;
  double at = start;
  for (int key : keys) {
    notes.push_back({at, length, key, velocity});
    at += spacing;
  }
  return notes;
}

// A cat's "meow": a voice with a few overtones slides up into the vowel and back down.
Tone Meow() {
  Tone meow = Wobble(Glide(0.0, 0.5, 480.0, 520.0, 0.5, 1.5), 6.0, 0.015);
  meow.wave = Wave::Warm;
  // Replaces the 500 Hz mean that Glide worked out, so the pitch climbs from 480 to 760 Hz and
  // falls back to 520.
  meow.middleHz = 760.0;
  meow.attack = 0.04;
  return meow;
}

// The combo steps climb the C major scale from C5, one degree a step.
int ComboKey(int combo) {
  // Semitones above C for the seven degrees. Combo 1 is key 72; combo 8 is step 7, which starts
  // the next octave at 84; combo 10 is step 9, giving 72 + 12 + 4 = 88. The combo must be at least
  // 1, or the index turns negative.
  static constexpr int kDegrees[] = {0, 2, 4, 5, 7, 9, 11};
  const int step = combo - 1;
  return 72 + 12 * (step / 7) + kDegrees[step % 7];
}

std::vector<CueDesign> CueDesigns() {
  // Each row gives the clip name, a description, the soundfont parts and the synthesized tones. A
  // cue without parts never starts the synthesizer, and one without tones is the soundfont phrase
  // alone. PlanJobs finds a row by its exact clip name, spaces and capitals included.
  std::vector<CueDesign> cues = {
      {"8_GoldGet",
       "coin pickup: two bright bell notes a fourth apart, rising",
       {{gm::kCelesta, Run({83, 88}, 0.0, 0.07, 0.25, 100)}, {gm::kGlockenspiel, Run({95, 100}, 0.0, 0.07, 0.2, 60)}},
       {}},
      {"9_Celebrate",
       "celebration: a brass fanfare, three pick-up notes and a held major chord, bells on top",
       {{gm::kBrassSection,
         {{0.0, 0.1, 67, 95},
          {0.13, 0.1, 67, 95},
          {0.26, 0.1, 67, 95},
          {0.4, 0.7, 72, 105},
          {0.4, 0.7, 76, 100},
          {0.4, 0.7, 79, 100}},
         {},
         40},
        {gm::kGlockenspiel, Run({84, 88, 91, 96}, 0.4, 0.06, 0.4, 70)},
        {kDrums, {{0.4, 0.5, gm::kSplash, 60}}}},
       {}},
      {"10_ButtonTap",
       "button tap: one dry wooden click",
       {{kDrums, {{0.0, 0.05, gm::kHighWoodBlock, 90}}, {}, 5}},
       {}},
      {"11_GameStart",
       "run start: a countdown, two short marimba pips and a higher bell chord for go",
       {{gm::kMarimba, Run({79, 79}, 0.0, 0.22, 0.12, 90)},
        {gm::kVibraphone, {{0.44, 0.5, 84, 100}, {0.44, 0.5, 91, 80}}},
        {gm::kGlockenspiel, {{0.44, 0.4, 96, 60}}}},
       {}},
      {"Bird_flying_away_SFX",
       "bird flying off: three chirps over a fluttering of wings that fades",
       {{gm::kBirdTweet, Run({84, 88, 91}, 0.0, 0.09, 0.12, 90)}},
       {Wobble(Noise(0.0, 0.6, 1800.0, 0.4, 0.02), 18.0, 1.0)}},
      {"se_n_question",
       "nothing found: a soft ocarina \"hm?\" that rises at its end",
       {{gm::kOcarina, {{0.0, 0.14, 74, 85}, {0.18, 0.36, 81, 90}}, {{0.0, 0.0}, {0.32, 0.0}, {0.5, 1.0}}}},
       {}},
      {"Scan_SFX",
       "scanner: a beam sweeping up and down with a fast shimmer",
       {},
       {Wobble(Glide(0.0, 0.36, 700.0, 1400.0, 0.5, 0.0), 24.0, 0.02),
        Wobble(Glide(0.36, 0.36, 1400.0, 700.0, 0.5, 1.5), 24.0, 0.02)}},
      {"Lose_SFX",
       "run lost: a gentle trombone sigh, four steps down, the last one drooping",
       {{gm::kTrombone, Run({55, 54, 53, 52}, 0.0, 0.26, 0.24, 85), {{0.78, 0.0}, {1.4, -0.8}}, 40}},
       {}},
      {"se_honey_a",
       "slowed down: a sticky fretless bass note sagging down, with a low gloop",
       {{gm::kFretlessBass, {{0.0, 0.6, 48, 100}}, {{0.0, 0.0}, {0.6, -5.0}}}},
       {Glide(0.0, 0.3, 320.0, 180.0, 0.3)}},
      {"se_Slip_a", "slip: a slide whistle falling", {}, {Wobble(Glide(0.0, 0.3, 1400.0, 500.0, 0.6, 2.0), 9.0, 0.01)}},
      {"speed_up",
       "speed up: a rising whoosh ending on two quick xylophone notes",
       {{gm::kXylophone, Run({84, 91}, 0.34, 0.07, 0.15, 80)}},
       {Wobble(Glide(0.0, 0.42, 400.0, 1200.0, 0.35, 0.5), 7.0, 0.015), Noise(0.0, 0.45, 2500.0, 0.35, 0.3)}},
      {"se_n_run_a",
       "running: a patter of four light steps on wood",
       {{kDrums,
         {{0.0, 0.05, gm::kLowWoodBlock, 70},
          {0.09, 0.05, gm::kHighWoodBlock, 60},
          {0.18, 0.05, gm::kLowWoodBlock, 70},
          {0.27, 0.05, gm::kHighWoodBlock, 60}},
         {},
         5}},
       {}},
      {"Doggo catch",
       "caught by the dog: a tuba \"bwa-bwomp\" over a drum thump",
       {{gm::kTuba, {{0.0, 0.18, 43, 95}, {0.22, 0.5, 36, 105}}, {{0.22, 0.0}, {0.72, -1.0}}, 20},
        {kDrums, {{0.22, 0.2, gm::kLowFloorTom, 80}}, {}, 10}},
       {}},
      {"unlock",
       "case claimed: a quick harp arpeggio up the major chord with a bell at its top",
       {{gm::kHarp, Run({72, 76, 79, 84}, 0.0, 0.06, 0.5, 95)}, {gm::kGlockenspiel, {{0.24, 0.4, 96, 70}}}},
       {}},
      {"UnlockVali",
       "unlocked: a latch click, then a short trumpet fanfare to a bright chord",
       {{kDrums, {{0.0, 0.05, gm::kClaves, 80}}, {}, 5},
        {gm::kTrumpet, {{0.1, 0.1, 67, 95}, {0.22, 0.1, 72, 100}, {0.34, 0.5, 76, 105}}, {}, 40},
        {gm::kBrassSection, {{0.34, 0.5, 72, 80}, {0.34, 0.5, 79, 80}}, {}, 40},
        {gm::kGlockenspiel, Run({84, 88, 91}, 0.34, 0.05, 0.35, 60)}},
       {}},
      {"Filled_Bar",
       "bar filled: a xylophone running up the scale to a triangle ding",
       {{gm::kXylophone, Run({72, 74, 76, 77, 79, 81, 83, 84}, 0.0, 0.055, 0.12, 80)},
        {kDrums, {{0.44, 0.6, gm::kOpenTriangle, 80}}}},
       {}},
      {"Get_item",
       "item received: a \"ta-da\", vibraphone chord spread upward and held with bells",
       {{gm::kVibraphone, Run({72, 76, 79, 84}, 0.0, 0.05, 0.7, 95)},
        {gm::kCelesta, {{0.2, 0.6, 88, 80}, {0.2, 0.6, 91, 80}}}},
       {}},
      {"catcring",
       "crying: two little oboe sobs, each sliding down",
       {{gm::kOboe,
         {{0.0, 0.24, 79, 85}, {0.32, 0.5, 76, 90}},
         {{0.0, 0.0}, {0.22, -1.0}, {0.3, 0.0}, {0.8, -2.0}},
         40}},
       {}},
      {"FallWoodenBox",
       "wooden box dropped: a hollow thump and a small second bounce",
       {{kDrums,
         {{0.0, 0.2, gm::kLowFloorTom, 90}, {0.0, 0.1, gm::kLowWoodBlock, 80}, {0.13, 0.1, gm::kLowWoodBlock, 50}},
         {},
         10}},
       {Glide(0.0, 0.18, 120.0, 70.0, 0.5, 4.0)}},
      {"se_switch",
       "switch: the two clicks of a toggle",
       {{kDrums, {{0.0, 0.04, gm::kClaves, 70}, {0.045, 0.04, gm::kHighWoodBlock, 90}}, {}, 5}},
       {}},
      {"Meow Sound", "meow: a warm voice that rises and falls with a little vibrato", {}, {Meow()}},
      {"Cat_Jump2", "jump: a short soft \"bwip\" springing upward", {}, {Glide(0.0, 0.14, 330.0, 660.0, 0.6, 2.5)}},
      {"2_TofuBound",
       "perfect landing: a springy bounce on tofu with a bright marimba note",
       {{gm::kMarimba, {{0.0, 0.2, 84, 70}}, {}, 20}},
       {Wobble(Glide(0.0, 0.2, 520.0, 380.0, 0.5, 3.0), 16.0, 0.03)}},
      {"2_TofuBound2",
       "landing: a soft low plop on tofu",
       {{kDrums, {{0.0, 0.05, gm::kLowWoodBlock, 40}}, {}, 10}},
       {Glide(0.0, 0.13, 300.0, 200.0, 0.6, 3.0)}},
      {"5_GirlLand",
       "shaky landing: a wobbling tone over two unsteady knocks",
       {{kDrums, {{0.0, 0.05, gm::kLowWoodBlock, 60}, {0.09, 0.05, gm::kLowWoodBlock, 45}}, {}, 10}},
       {Wobble(Glide(0.0, 0.36, 300.0, 260.0, 0.5, 2.5), 11.0, 0.08)}},
      {"4_GirlHit",
       "hit: a dull low thud",
       {{kDrums, {{0.0, 0.2, gm::kKick, 100}, {0.0, 0.2, gm::kLowFloorTom, 70}}, {}, 5}},
       {Glide(0.0, 0.28, 110.0, 45.0, 0.7, 3.0), Noise(0.0, 0.08, 400.0, 0.4, 0.001)}},
      {"se_reji",
       "coins claimed: the till's drawer clicks open and its bell rings",
       {{kDrums, {{0.0, 0.04, gm::kClaves, 70}, {0.06, 0.6, gm::kOpenTriangle, 70}}, {}, 10},
        {gm::kGlockenspiel, {{0.06, 0.4, 96, 85}, {0.06, 0.4, 100, 85}}}},
       {Noise(0.0, 0.05, 5000.0, 0.3, 0.001)}},
      {"Colect many coin",
       "many coins: a quick cascade of bell notes climbing",
       {{gm::kCelesta, Run({88, 91, 95, 100, 96, 100, 103}, 0.0, 0.05, 0.2, 85)}},
       {}},
      {"se_03_power_up",
       "power up: a vibraphone arpeggio rising two octaves over a shimmering sweep",
       {{gm::kVibraphone, Run({72, 76, 79, 84, 88, 91}, 0.0, 0.045, 0.4, 90)}},
       {Wobble(Glide(0.0, 0.4, 400.0, 1600.0, 0.2, 1.0), 20.0, 0.02)}},
      {"sfx_changing",
       "new look: a magic swish and a sprinkle of celesta notes",
       {{gm::kCelesta, Run({96, 91, 88, 93, 100}, 0.05, 0.06, 0.3, 75)},
        {kDrums, {{0.32, 0.5, gm::kOpenTriangle, 50}}}},
       {Noise(0.0, 0.4, 3000.0, 0.3, 0.15)}},
  };
  // The designs below keep views of these strings. The list is static and complete before the
  // first view is taken, so no string moves or dies while a design is in use.
  static const std::vector<std::string> kComboNames = [] {
    std::vector<std::string> names;
    for (int combo = 1; combo <= sound_names::kComboCount; ++combo) names.push_back(sound_names::ComboClipName(combo));
    return names;
  }();
  for (int combo = 1; combo <= sound_names::kComboCount; ++combo) {
    cues.push_back({kComboNames[static_cast<std::size_t>(combo - 1)],
                    "combo step: one vibraphone note, a scale degree above the step before",
                    {{gm::kVibraphone, {{0.0, 0.3, ComboKey(combo), 95}}, {}, 25}},
                    {}});
  }
  return cues;
}

// ---------------------------------------------------------------- rendering

void QuietFluidSynth() {
  // A null handler drops messages of that level. Errors and panics keep FluidSynth's own handler
  // and still show.
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
}

// One synthesizer with the soundfont loaded; each clip gets a fresh one, so no state of one
// clip (reverb, held controllers) reaches another.
class Synth {
 public:
  explicit Synth(const std::string& soundfont) {
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
    // The synthesizer renders on the calling thread alone and without locking its calls. That
    // holds as long as each Synth stays with a single worker.
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    // The player's clock advances with the samples rendered, not with real time, so a score
    // renders as fast as the machine allows and its notes land on the same frames each time.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // A reset at the end of the song would cut off the notes and reverb that RenderMusic still has
    // to collect as the tail.
    fluid_settings_setint(settings_, "player.reset-synth", 0);
    synth_ = new_fluid_synth(settings_);
    // If the synthesizer was not created, the id stays at the failure value, so ok covers both
    // steps and must be asked before anything else is used.
    soundfontId_ = synth_ ? fluid_synth_sfload(synth_, soundfont.c_str(), 1) : FLUID_FAILED;
  }
  // The object owns raw handles, and a copy would delete them a second time.
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  ~Synth() {
    // The synthesizer was built from the settings, so it has to go before they do.
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  bool ok() const { return synth_ && soundfontId_ != FLUID_FAILED; }
  fluid_synth_t* get() const { return synth_; }
  int soundfont() const { return soundfontId_; }

  // Appends frames of stereo output.
  void Render(std::size_t frames, std::vector<float>& left, std::vector<float>& right) {
    // The length of left doubles as the clock: it is the number of frames rendered so far. Both
    // vectors must come in equally long, and new samples start at the old end.
    const std::size_t at = left.size();
    left.resize(at + frames);
    right.resize(at + frames);
    fluid_synth_write_float(synth_, static_cast<int>(frames), left.data() + at, 0, 1, right.data() + at, 0, 1);
  }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int soundfontId_ = FLUID_FAILED;
};

struct SynthEvent {
  std::size_t frame;
  int order;  // at one frame: note-offs and bends, then note-ons
  int channel;
  int key;       // or the pitch wheel value for a bend
  int velocity;  // 0 for a note-off, -1 for a bend
};

// Rounds to the nearest frame. Times must not be negative, since the result is unsigned.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// The pitch wheel runs 0..16383 around 8192; the channels bend up to an octave either way.
constexpr int kBendRange = 12;
int WheelOf(double semitones) {
  // No bend gives 8192, one semitone down gives 7509, and five down gives 4779. A full octave up
  // would be 16384, one past the wheel's end, so the clamp makes it 16383.
  return std::clamp(static_cast<int>(std::lround(8192.0 + semitones / kBendRange * 8192.0)), 0, 16383);
}

// Turns each pair of neighbouring bends into wheel steps 5 ms apart. A list with a single bend
// gives no ramp, just that one value at its time.
void AddBendEvents(const Part& part, int channel, std::vector<SynthEvent>& events) {
  constexpr double kBendStep = 0.005;
  for (std::size_t i = 0; i + 1 < part.bends.size(); ++i) {
    const Bend& from = part.bends[i];
    const Bend& to = part.bends[i + 1];
    // Stops short of the target, which the next pair or the closing event supplies. Two bends at
    // the same time skip the loop altogether, so the division by their distance never sees zero.
    for (double t = from.at; t < to.at; t += kBendStep) {
      const double semitones = from.semitones + (to.semitones - from.semitones) * (t - from.at) / (to.at - from.at);
      events.push_back({Frames(t), 0, channel, WheelOf(semitones), -1});
    }
  }
  if (!part.bends.empty()) {
    events.push_back({Frames(part.bends.back().at), 0, channel, WheelOf(part.bends.back().semitones), -1});
  }
}

bool SetUpPart(Synth& synth, const Part& part, int channel) {
  fluid_synth_t* s = synth.get();
  const bool drums = part.program == kDrums;
  // Soundfonts keep the percussion kit in bank 128. The call fails when the soundfont has no such
  // preset, and that fails the whole cue.
  if (fluid_synth_program_select(s, channel, synth.soundfont(), drums ? 128 : 0, drums ? 0 : part.program) !=
      FLUID_OK) {
    return false;
  }
  // Controller 91 is the reverb send and 93 the chorus send, which is switched off.
  fluid_synth_cc(s, channel, 91, part.reverb);
  fluid_synth_cc(s, channel, 93, 0);
  // WheelOf scales by the same constant; if the two differed, each bend would miss its pitch by
  // that ratio.
  fluid_synth_pitch_wheel_sens(s, channel, kBendRange);
  return true;
}

// The soundfont phrase of a cue, mixed to mono.
std::optional<std::vector<double>> RenderParts(const std::string& soundfont, const CueDesign& cue) {
  std::vector<double> mono;
  // An empty result here is a success, unlike the empty optional: AddTone then grows the vector
  // from nothing.
  if (cue.parts.empty()) return mono;
  Synth synth(soundfont);
  if (!synth.ok()) return std::nullopt;
  std::vector<SynthEvent> events;
  double end = 0.0;
  int nextChannel = 0;
  for (const Part& part : cue.parts) {
    // Melodic parts take channels 0, 1, 2 and so on in the order listed. A cue may have at most
    // nine of them, because the tenth would land on the percussion channel.
    const int channel = part.program == kDrums ? kDrumChannel : nextChannel++;
    if (!SetUpPart(synth, part, channel)) return std::nullopt;
    for (const Note& note : part.notes) {
      events.push_back({Frames(note.at), 1, channel, note.key, note.velocity});
      events.push_back({Frames(note.at + note.length), 0, channel, note.key, 0});
      end = std::max(end, note.at + note.length);
    }
    AddBendEvents(part, channel, events);
  }
  // When a note ends on the frame where the same key starts again, the note-off must go first or
  // it would silence the new note. Bends sort ahead of note-ons too, so a note starts at its bent
  // pitch.
  std::stable_sort(events.begin(), events.end(), [](const SynthEvent& a, const SynthEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  std::vector<float> left, right;
  for (const SynthEvent& event : events) {
    // Audio is rendered up to the event's frame before the event is applied. Events on the same
    // frame render nothing in between and take effect together.
    if (event.frame > left.size()) synth.Render(event.frame - left.size(), left, right);
    if (event.velocity < 0) {
      fluid_synth_pitch_bend(synth.get(), event.channel, event.key);
    } else if (event.velocity == 0) {
      fluid_synth_noteoff(synth.get(), event.channel, event.key);
    } else {
      fluid_synth_noteon(synth.get(), event.channel, event.key, event.velocity);
    }
  }
  const std::size_t total = Frames(end + kCueTailSeconds);
  // A bend may lie later than the last note's tail. The test keeps the unsigned subtraction from
  // wrapping in that case.
  if (total > left.size()) synth.Render(total - left.size(), left, right);
  mono.resize(left.size());
  // Halving the sum keeps the mix no louder than the louder of the two channels.
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = (left[i] + right[i]) * 0.5;
  return mono;
}

// Small deterministic noise source.
struct Lcg {
  // The seed is fixed and AddTone makes a new generator per tone, so each noise tone starts from
  // the same sequence. The arithmetic relies on 32-bit unsigned wrap-around.
  std::uint32_t state = 0x12345678u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits are used, as the low bits of such a generator repeat quickly. They run
    // from 0 to 16777215, which maps to -1 up to just under 1.
    return (state >> 8) / 8388608.0 - 1.0;
  }
};

double PitchAt(const Tone& tone, double progress) {
  // Two straight lines that meet halfway. For the meow, progress 0.25 gives 480 + 280 * 0.5 = 620
  // Hz, and 0.5 gives the full 760.
  return progress < 0.5 ? tone.startHz + (tone.middleHz - tone.startHz) * progress * 2.0
                        : tone.middleHz + (tone.endHz - tone.middleHz) * (progress - 0.5) * 2.0;
}

void AddTone(const Tone& tone, std::vector<double>& out) {
  const std::size_t start = Frames(tone.at);
  const std::size_t count = Frames(tone.seconds);
  // The tone is added to what is already there. The buffer only grows, filled with silence, so
  // tones may overlap the phrase or reach past its end.
  if (out.size() < start + count) out.resize(start + count, 0.0);
  // Noise is low-passed at the tone's pitch; its "vibrato" is a flutter of its loudness.
  const double smoothing = 1.0 - std::exp(-2.0 * kPi * tone.startHz / kRate);
  // The phase is summed up sample by sample, in cycles. Computing it from time and the current
  // pitch would make the wave jump whenever the pitch moves.
  double phase = 0.0;
  double filtered = 0.0;
  Lcg noise;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    const double wobble = std::sin(2.0 * kPi * tone.vibratoHz * t);
    double sample = 0.0;
    if (tone.wave == Wave::Noise) {
      // A one-pole low-pass: the value moves a fixed share of the way towards each new random
      // number, a smaller share for a lower cut-off.
      filtered += smoothing * (noise.Next() - filtered);
      // The last factor swings between 1 and 1 minus the depth. With depth 1, as for the bird's
      // wings, the noise pulses between full level and silence.
      sample = filtered * 3.0 * (1.0 - tone.vibratoDepth * 0.5 * (1.0 + wobble));
    } else {
      phase += PitchAt(tone, progress) * (1.0 + tone.vibratoDepth * wobble) / kRate;
      const double cycle = 2.0 * kPi * phase;
      sample = std::sin(cycle);
      // The overtones use multiples of the same phase, so they stay in step with the base tone
      // through glides and vibrato.
      if (tone.wave == Wave::Warm) sample = 0.6 * sample + 0.3 * std::sin(2.0 * cycle) + 0.15 * std::sin(3.0 * cycle);
    }
    const double rise = std::min(1.0, t / std::max(tone.attack, 1e-4));
    // An exponential fall, shaped to reach silence exactly at the tone's end.
    const double fall = std::exp(-tone.decay * progress) * std::min(1.0, (1.0 - progress) * 20.0);
    out[start + i] += tone.gain * sample * rise * fall;
  }
}

double Peak(const std::vector<double>& samples) {
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// RMS of the loudest window (the whole clip when it is shorter), in dBFS.
double LoudestWindowDb(const std::vector<double>& samples, std::size_t window) {
  // A clip shorter than the window is measured whole. An empty one returns -200 dB, the same value
  // that the 1e-20 floor gives for pure silence.
  window = std::min(window, samples.size());
  if (window == 0) return -200.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < window; ++i) sum += samples[i] * samples[i];
  double loudest = sum;
  for (std::size_t i = window; i < samples.size(); ++i) {
    // The window slides by one sample: the new square comes in and the oldest goes out, so the
    // work does not grow with the window's length.
    sum += samples[i] * samples[i] - samples[i - window] * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  return 10.0 * std::log10(std::max(loudest / static_cast<double>(window), 1e-20));
}

// Cuts the silent tail, then fades both ends so the cue starts and stops without a click.
void ShapeCue(std::vector<double>& samples) {
  // The cut-off is relative to the cue's own peak, so a quiet cue is not trimmed harder than a
  // loud one. In a cue of pure zeros no sample is below zero times the peak, and nothing is cut.
  const double peak = Peak(samples);
  std::size_t end = samples.size();
  while (end > 0 && std::fabs(samples[end - 1]) < kCueSilence * peak) --end;
  // Leaves room for the fade-out after the last audible sample, so the fade falls mostly on sound
  // that is already faint. The min keeps resize from lengthening the cue.
  samples.resize(std::min(samples.size(), end + Frames(kCueFadeOutSeconds)));
  const std::size_t fadeIn = std::min(samples.size(), Frames(kCueFadeInSeconds));
  for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
  const std::size_t fadeOut = std::min(samples.size(), Frames(kCueFadeOutSeconds));
  for (std::size_t i = 0; i < fadeOut; ++i) {
    // A half cosine counted from the end: the last sample gets 0, and the gain rises smoothly
    // towards 1 going inwards.
    const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeOut));
    samples[samples.size() - 1 - i] *= g;
  }
}

// Brings the clip to its loudness target; a clip that would peak too high is held under the
// ceiling instead, and said so.
void Normalise(std::vector<double>& samples, double loudnessDb, double targetDb, const std::string& name) {
  // Decibels to an amplitude factor: a clip 6 dB under its target is multiplied by about 2.
  double gain = std::pow(10.0, (targetDb - loudnessDb) / 20.0);
  const double peak = Peak(samples) * gain;
  if (peak > sound_levels::kPeakCeiling) {
    std::fprintf(stderr, "generate_sounds: %s would peak at %.2f at its loudness; held at %.2f\n", name.c_str(), peak,
                 sound_levels::kPeakCeiling);
    // Scaling by ceiling over peak puts the loudest sample right on the ceiling, so the clip ends
    // up below its loudness target.
    gain *= sound_levels::kPeakCeiling / peak;
  }
  for (double& s : samples) s *= gain;
}

// The order counts: phrase and tones are mixed first, then trimmed and faded, and the loudness is
// measured last, on the samples that will be encoded.
std::optional<std::vector<double>> RenderCue(const std::string& soundfont, const CueDesign& cue) {
  std::optional<std::vector<double>> samples = RenderParts(soundfont, cue);
  if (!samples) return std::nullopt;
  // The soundfont's level is well under the tones', so the phrase is lifted to meet them.
  for (double& s : *samples) s *= 4.0;
  for (const Tone& tone : cue.tones) AddTone(tone, *samples);
  ShapeCue(*samples);
  const std::string name(cue.clip);
  Normalise(*samples, LoudestWindowDb(*samples, Frames(sound_levels::kCueWindowSeconds)), sound_levels::kCueLoudnessDb,
            name);
  return samples;
}

// ---------------------------------------------------------------- music

std::string ReadFile(const fs::path& file) {
  // A file that cannot be opened gives an empty string, which TicksPerQuarter then turns away as
  // too short.
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ticks per quarter note from a standard MIDI file's header; none for a time code file.
std::optional<int> TicksPerQuarter(const std::string& midi) {
  // The header takes 14 bytes: an 8-byte chunk head and 6 bytes of data, the last two being the
  // division.
  if (midi.size() < 14 || midi.compare(0, 4, "MThd") != 0) return std::nullopt;
  // The number is stored high byte first: 0x01 0xE0 is 480. The casts matter because a plain char
  // may be signed, and 0xE0 would then count as -32.
  const int division = (static_cast<unsigned char>(midi[12]) << 8) | static_cast<unsigned char>(midi[13]);
  // A set top bit marks time code frames instead of ticks per quarter. Zero is refused because
  // RenderMusic divides by the result.
  if (division == 0 || (division & 0x8000) != 0) return std::nullopt;
  return division;
}

struct Stereo {
  std::vector<double> left, right;
};

// Renders one pass of the score and a tail past its end, then folds the tail back onto the
// start: when the loop comes round, the notes and reverb of its last bar ring on into its
// first, just as they would in one long performance.
std::optional<Stereo> RenderMusic(const std::string& soundfont, const fs::path& midiFile, std::string& error) {
  const std::string midi = ReadFile(midiFile);
  const std::optional<int> division = TicksPerQuarter(midi);
  if (!division) {
    error = "not a standard MIDI file with ticks per quarter note";
    return std::nullopt;
  }
  Synth synth(soundfont);
  if (!synth.ok()) {
    error = "the soundfont does not load";
    return std::nullopt;
  }
  fluid_player_t* player = new_fluid_player(synth.get());
  std::vector<float> left, right;
  if (!player || fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    // The player works on the synthesizer, so each way out of this function deletes it before
    // synth is destroyed.
    if (player) delete_fluid_player(player);
    error = "FluidSynth cannot play it";
    return std::nullopt;
  }
  // The player reads the file, its length and tempo on the first block.
  synth.Render(kBlockFrames, left, right);
  const double ticks = fluid_player_get_total_ticks(player);
  const double microsecondsPerQuarter = fluid_player_get_midi_tempo(player);
  // Ticks over division gives quarter notes: 1920 ticks at 480 per quarter are 4 quarters, and at
  // 500000 microseconds each they last 2 seconds. The tempo read here is applied to the whole
  // score, so a score must keep one tempo for its loop length to be right.
  const std::size_t loopFrames = Frames(ticks / *division * microsecondsPerQuarter / 1e6);
  const std::size_t tailFrames = Frames(kMusicTailSeconds);
  // The fold below writes tailFrames samples at the start of the loop, so a shorter loop would be
  // overrun.
  if (loopFrames < tailFrames) {
    delete_fluid_player(player);
    error = "the score is shorter than its tail";
    return std::nullopt;
  }
  synth.Render(loopFrames + tailFrames - left.size(), left, right);
  delete_fluid_player(player);
  Stereo music;
  music.left.assign(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(loopFrames));
  music.right.assign(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(loopFrames));
  // Frame loopFrames + i is what sounds i frames after the loop restarts, so it is added to frame
  // i. The sum may exceed the usual range, which NormaliseMusic brings back under the ceiling.
  for (std::size_t i = 0; i < tailFrames; ++i) {
    music.left[i] += left[loopFrames + i];
    music.right[i] += right[loopFrames + i];
  }
  return music;
}

void NormaliseMusic(Stereo& music, const std::string& name) {
  // Unlike a cue, music is measured over its whole length and both channels together. One gain
  // serves both sides, which keeps the stereo balance.
  double sum = 0.0;
  for (double s : music.left) sum += s * s;
  for (double s : music.right) sum += s * s;
  const double count = static_cast<double>(music.left.size() + music.right.size());
  const double loudnessDb = 10.0 * std::log10(std::max(sum / std::max(count, 1.0), 1e-20));
  double gain = std::pow(10.0, (sound_levels::kMusicLoudnessDb - loudnessDb) / 20.0);
  const double peak = std::max(Peak(music.left), Peak(music.right)) * gain;
  if (peak > sound_levels::kPeakCeiling) {
    std::fprintf(stderr, "generate_sounds: %s would peak at %.2f; held at %.2f\n", name.c_str(), peak,
                 sound_levels::kPeakCeiling);
    gain *= sound_levels::kPeakCeiling / peak;
  }
  for (double& s : music.left) s *= gain;
  for (double& s : music.right) s *= gain;
}

// ---------------------------------------------------------------- Ogg Vorbis

void AppendPage(std::string& out, const ogg_page& page) {
  // The page points into memory that the Ogg stream reuses, so its bytes are copied out before the
  // next page is asked for.
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Encodes what the encoder has taken in so far into packets, and full pages into out.
void WritePackets(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out) {
  // Each stage is emptied before the next block is taken. Samples too few for a block stay in the
  // encoder, and packets too few for a page stay in the stream, until a later call or the final
  // flush.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // With a null packet the result goes to the bitrate manager, and the flush loop below collects
    // it from there.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      ogg_page page;
      while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
    }
  }
}

// Encodes one or two channels of samples; the stream number comes from the clip's name.
std::optional<std::string> EncodeOgg(const std::vector<const std::vector<double>*>& channels, float quality,
                                     std::string_view name) {
  const int channelCount = static_cast<int>(channels.size());
  // The list must not be empty, and its channels must be equally long, since the first one's
  // length is used for all.
  const std::size_t frames = channels.front()->size();
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channelCount, kRate, quality) != 0) {
    vorbis_info_clear(&info);
    return std::nullopt;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", std::string(name).c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The mask keeps the number non-negative as an int. Taking it from the name gives a clip the
  // same number in each run, and so the same bytes.
  ogg_stream_init(&stream, static_cast<int>(HashName(name) & 0x7fffffff));

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // A Vorbis stream opens with these three headers in this order. The flush that follows closes
  // their page, so the audio begins on a new one.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  constexpr std::size_t kChunk = 4096;
  // The loop has one extra round with count 0, which announces the end and lets WritePackets drain
  // the encoder. For 9000 frames the rounds take 4096, 4096, 808 and 0.
  for (std::size_t at = 0;;) {
    const std::size_t count = std::min(kChunk, frames - at);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (int c = 0; c < channelCount; ++c) {
        const std::vector<double>& source = *channels[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < count; ++i) buffer[c][i] = static_cast<float>(source[at + i]);
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    }
    WritePackets(dsp, block, stream, out);
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
  // Torn down in reverse: the block belongs to the encoder state, and that state refers to info,
  // so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// ---------------------------------------------------------------- files

// Leaves an up-to-date file alone so builds that depend on it are not redone.
bool WriteIfChanged(const fs::path& file, const std::string& bytes) {
  {
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The test of the stream tells a missing file from an empty one; a missing file is written
    // even if there are no bytes to put in it.
    if (in && old == bytes) return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Job {
  std::string clip;
  // Points into the list of designs that main holds, so that list must neither change nor go away
  // while jobs exist.
  const CueDesign* cue = nullptr;  // none for music
};

struct Setup {
  std::string soundfont;
  fs::path musicDir;
  fs::path outputDir;
};

std::optional<std::string> MakeClip(const Setup& setup, const Job& job, std::string& error) {
  if (job.cue) {
    std::optional<std::vector<double>> samples = RenderCue(setup.soundfont, *job.cue);
    if (!samples) {
      error = "the soundfont does not play it";
      return std::nullopt;
    }
    // Cues are encoded in mono at the higher quality setting, music in stereo at the lower one.
    return EncodeOgg({&*samples}, 0.5f, job.clip);
  }
  std::optional<Stereo> music = RenderMusic(setup.soundfont, setup.musicDir / (job.clip + ".mid"), error);
  if (!music) return std::nullopt;
  NormaliseMusic(*music, job.clip);
  return EncodeOgg({&music->left, &music->right}, 0.3f, job.clip);
}

bool WriteClip(const Setup& setup, const Job& job) {
  // This text stands unless MakeClip replaces it. EncodeOgg gives no reason of its own, so its
  // failures are reported with these words.
  std::string error = "the encoder refused it";
  std::optional<std::string> bytes = MakeClip(setup, job, error);
  const fs::path file = setup.outputDir / (job.clip + ".ogg");
  if (!bytes) {
    std::fprintf(stderr, "generate_sounds: %s: %s\n", job.clip.c_str(), error.c_str());
    return false;
  }
  if (!WriteIfChanged(file, *bytes)) {
    std::fprintf(stderr, "generate_sounds: cannot write %s\n", file.c_str());
    return false;
  }
  // The game picks a .wav over an .ogg of the same name: an old build's clip must go.
  std::error_code ignored;
  // Runs only once the .ogg is in place. Usually there is no .wav to remove, so the error code is
  // ignored.
  fs::remove(setup.outputDir / (job.clip + ".wav"), ignored);
  return true;
}

// Every clip name, each with its design or as music; a name without either is an error.
std::optional<std::vector<Job>> PlanJobs(const std::vector<CueDesign>& cues) {
  std::vector<Job> jobs;
  // The loop carries on after a missing design, so one run names all of them; only then is the
  // whole plan refused and no clip written.
  bool complete = true;
  for (const std::string& name : sound_names::AllClipNames()) {
    Job job{name, nullptr};
    if (!sound_names::IsMusic(name)) {
      auto found = std::find_if(cues.begin(), cues.end(), [&](const CueDesign& cue) { return cue.clip == name; });
      if (found == cues.end()) {
        std::fprintf(stderr, "generate_sounds: no design for the cue \"%s\"\n", name.c_str());
        complete = false;
        continue;
      }
      job.cue = &*found;
    }
    jobs.push_back(job);
  }
  if (!complete) return std::nullopt;
  return jobs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SOUNDFONT MUSIC_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  // The fields are filled in the order of the command line: soundfont, music folder, output
  // folder.
  const Setup setup{argv[1], argv[2], argv[3]};
  std::error_code error;
  fs::create_directories(setup.outputDir, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", setup.outputDir.c_str(), error.message().c_str());
    return 1;
  }
  // The log handlers are shared by the whole process, so they are set before any synthesizer or
  // thread exists.
  QuietFluidSynth();
  {
    // FluidSynth fills its shared tables with the first synthesizer: that one is made here,
    // before the workers make theirs.
    Synth first(setup.soundfont);
    // Checking here gives one message for an unusable soundfont instead of one for each clip.
    if (!first.ok()) {
      std::fprintf(stderr, "generate_sounds: cannot load the soundfont %s\n", setup.soundfont.c_str());
      return 1;
    }
  }
  // Declared before the jobs and const, so the pointers the jobs hold stay valid until all workers
  // have finished.
  const std::vector<CueDesign> cues = CueDesigns();
  std::optional<std::vector<Job>> jobs = PlanJobs(cues);
  if (!jobs) return 1;
  // The music takes longest, so it starts first; the clips are independent of each other.
  std::stable_partition(jobs->begin(), jobs->end(), [](const Job& job) { return job.cue == nullptr; });
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // Each next++ hands a different index to one worker, so no clip is made twice and no lock is
    // needed. The counter runs past the end, once per worker, which is how each of them learns to
    // stop.
    for (std::size_t i = next++; i < jobs->size(); i = next++) {
      // The flag is only ever raised, and the remaining clips are still made after a failure.
      if (!WriteClip(setup, (*jobs)[i])) failed = true;
    }
  };
  // The library may report 0 when it cannot tell the number of cores; the clamp makes that one
  // worker and stops at four.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
  // The workers use setup, jobs, next and failed by reference, so all must be joined before failed
  // is read and these locals go away.
  for (std::thread& thread : threads) thread.join();
  return failed ? 1 : 0;
}
