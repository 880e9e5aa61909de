// Writes the game's three music loops as standard MIDI files from the scores below: the menu
// waltz ("BGM"), the run theme ("CapySongNormal") and its quicker challenge arrangement
// ("Car"). The .mid files in assets/music are kept in the repository; the sound generator
// renders them at build time. Run this after changing a score:
//
//   compose_music assets/music           writes the files
//   compose_music --check assets/music   fails when a file differs from its score
//
// A score is a list of sections. Each section names its chords bar by bar, its melody, and
// how the band accompanies it; melody notes are written "E5.2" (E in octave 5 for two
// eighths), "Bb4.1", "r.2" (a rest); '|' ends a bar and is checked against the metre.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GeneralMidi.h"

namespace {

// Divides evenly into the fractions used below: an eighth is 240 ticks, a sixteenth 120, and the
// gap between melody notes 40.
constexpr int kTicksPerQuarter = 480;
constexpr int kTicksPerEighth = kTicksPerQuarter / 2;

// Zero-based channel numbers as they go into the status bytes. 9 is the channel General MIDI keeps
// for percussion, where a key picks an instrument and not a pitch.
enum Channel { kMelody = 0, kCounter = 1, kChords = 2, kBass = 3, kDrums = 9 };

enum class Comp { Pad, Stabs, Waltz, Arpeggio };
enum class Bass { Roots, Bounce, Octaves, Waltz, Hold };

// One drum voice of a groove: a step per sixteenth, 'x' loud, 'o' soft, '.' silent.
struct DrumLine {
  // A General MIDI percussion key. The steps beside it must fill the bar exactly, 12 in 3/4 and 16
  // in 4/4, or PlayDrums stops the program.
  int key;
  std::string_view steps;
};

struct Groove {
  std::vector<DrumLine> lines;
};

struct Section {
  // The tables in Songs fill these fields by position, so their order is fixed by those rows. The
  // text views and the groove pointer do not own what they point to; they refer to constants that
  // live as long as the program.
  std::string_view name;
  std::string_view chords;
  std::string_view melody;  // empty: the band alone
  int melodyProgram = gm::kVibraphone;
  std::optional<int> counterProgram;  // doubles the melody an octave up, softly
  Comp comp = Comp::Pad;
  int compProgram = gm::kStrings;
  Bass bass = Bass::Roots;
  int bassProgram = gm::kAcousticBass;
  const Groove* groove = nullptr;
  int transpose = 0;  // semitones, for a section written in another key
  int level = 127;    // the band's expression (CC 11): fuller sections play softer to match
};

struct Song {
  std::string_view file;
  int beatsPerMinute;
  int beatsPerBar;  // quarter-note beats
  std::vector<Section> sections;
};

// ---------------------------------------------------------------- the scores

const Groove kWaltzGroove{{
    {gm::kKick, "o..........."},
    {gm::kSideStick, "....o...o..."},
    {gm::kShaker, "o.o.o.o.o.o."},
}};
const Groove kShakerOnly{{{gm::kShaker, "o.o.o.o.o.o.o.o."}}};
const Groove kWaltzShaker{{{gm::kShaker, "o...o...o..."}}};
const Groove kRunGroove{{
    {gm::kKick, "x.......x.o....."},
    {gm::kSideStick, "....o.......o..."},
    {gm::kClosedHat, "o.o.o.o.o.o.o.o."},
}};
const Groove kRunGrooveBright{{
    {gm::kKick, "x.......x.o....."},
    {gm::kSnare, "....o.......o..."},
    {gm::kClosedHat, "o.o.o.o.o.o.o.o."},
    {gm::kTambourine, "....o.......o..."},
}};
const Groove kDriveGroove{{
    {gm::kKick, "x.....o.x.o....."},
    {gm::kSnare, "....o.......o..o"},
    {gm::kClosedHat, "ooooxoooooooxooo"},
}};

// The menu waltz, in F.
constexpr std::string_view kWaltzA = "F | Dm | Bb | C | F | Dm | Gm C | F";
constexpr std::string_view kWaltzB = "Bb | C | Am | Dm | Gm | C | F | C";
constexpr std::string_view kWaltzBridge = "Dm | Bb | Gm | C | Dm | Bb | Gm | C";
constexpr std::string_view kWaltzTune =
    "C5.2 F5.2 A5.2 | A5.3 G5.1 F5.2 | D5.2 F5.2 Bb5.2 | A5.2 G5.4 |"
    "C5.2 F5.2 A5.2 | D6.3 C6.1 A5.2 | Bb5.2 A5.1 G5.1 E5.2 | F5.6 |";
constexpr std::string_view kWaltzTuneHigh =
    "A5.2 C6.2 F6.2 | F6.3 E6.1 D6.2 | D6.2 C6.2 Bb5.2 | C6.2 G5.4 |"
    "A5.2 C6.2 F6.2 | F6.3 E6.1 D6.2 | D6.2 C6.1 Bb5.1 G5.2 | F5.6 |";
constexpr std::string_view kWaltzTuneB =
    "F5.4 D5.2 | E5.4 C5.2 | A5.3 G5.1 F5.1 E5.1 | D5.6 |"
    "G5.2 Bb5.2 D6.2 | C6.3 Bb5.1 A5.1 G5.1 | A5.2 F5.2 C5.2 | E5.2 G5.2 C6.2 |";
constexpr std::string_view kWaltzTuneBridge =
    "A5.6 | F5.6 | G5.4 A5.2 | G5.6 | A5.6 | D6.6 | Bb5.4 A5.2 | G5.2 E5.2 C5.2 |";

// The run theme, in C; the challenge arrangement plays it a tone higher.
constexpr std::string_view kRunA = "C | Am | F | G | C | Am | Dm G | C";
constexpr std::string_view kRunB = "F | G | Em | Am | F | G | Dm | G";
constexpr std::string_view kRunBridge = "F | Em | Dm | G";
constexpr std::string_view kRunIntro = "C | Am | F | G";
constexpr std::string_view kRunTune =
    "E5.1 G5.1 C6.2 G5.1 E5.1 G5.2 | A5.2 G5.1 E5.1 C5.2 E5.2 | F5.1 A5.1 C6.2 A5.1 F5.1 A5.1 C6.1 | B5.3 A5.1 G5.4 |"
    "E5.1 G5.1 C6.2 D6.1 C6.1 G5.2 | A5.1 C6.1 E6.2 D6.2 C6.2 | D6.2 A5.2 B5.2 G5.1 B5.1 | C6.6 r.2 |";
// Parts from kRunTune in its last two bars: in place of a long note and a rest it ends on G5 and
// A5, which lead into the next section.
constexpr std::string_view kRunTuneOnward =
    "E5.1 G5.1 C6.2 G5.1 E5.1 G5.2 | A5.2 G5.1 E5.1 C5.2 E5.2 | F5.1 A5.1 C6.2 A5.1 F5.1 A5.1 C6.1 | B5.3 A5.1 G5.4 |"
    "E5.1 G5.1 C6.2 D6.1 C6.1 G5.2 | A5.1 C6.1 E6.2 D6.2 C6.2 | D6.2 F6.2 E6.1 D6.1 B5.2 | C6.4 G5.2 A5.2 |";
constexpr std::string_view kRunTuneB =
    "A5.3 G5.1 F5.2 E5.2 | D5.3 E5.1 G5.4 | G5.3 F5.1 E5.2 D5.2 | E5.2 C5.2 A4.4 |"
    "F5.2 A5.2 C6.2 A5.2 | B5.2 D6.2 B5.2 G5.2 | A5.2 F5.2 D5.2 F5.2 | G5.4 r.2 D5.2 |";
constexpr std::string_view kRunTuneBridge = "C6.8 | B5.8 | A5.8 | G5.4 F5.2 D5.2 |";

// Fields left off the end of a row keep their defaults, so a row that sets the level has to write
// the transpose before it, as in "0, kFull". An empty counter column, {}, means no doubling voice.
std::vector<Song> Songs() {
  using namespace gm;
  // Two semitones. Melody, chords and bass all follow it; drum keys do not, because they name
  // instruments.
  constexpr int kUp = 2;  // the challenge arrangement's key: D
  // Held pads and wind notes sound louder than struck bars and plucked strings.
  constexpr int kFull = 90;
  // clang-format off
  return {
      {"BGM", 108, 3, {
          // name     chords        melody            melody       counter    comp             comp          bass         bass           groove
          {"A",      kWaltzA,      kWaltzTune,       kVibraphone, {},        Comp::Waltz,     kNylonGuitar, Bass::Waltz, kAcousticBass, &kWaltzGroove},
          {"A'",     kWaltzA,      kWaltzTuneHigh,   kFlute,      {},        Comp::Arpeggio,  kHarp,        Bass::Waltz, kAcousticBass, &kWaltzGroove},
          {"B",      kWaltzB,      kWaltzTuneB,      kClarinet,   {},        Comp::Pad,       kStrings,     Bass::Waltz, kAcousticBass, &kWaltzShaker, 0, kFull},
          {"bridge", kWaltzBridge, kWaltzTuneBridge, kVibraphone, {},        Comp::Arpeggio,  kHarp,        Bass::Hold,  kAcousticBass, nullptr},
          {"A''",    kWaltzA,      kWaltzTune,       kVibraphone, kCelesta,  Comp::Waltz,     kNylonGuitar, Bass::Waltz, kAcousticBass, &kWaltzGroove},
      }},
      {"CapySongNormal", 104, 4, {
          {"A",      kRunA,        kRunTune,         kMarimba,    {},           Comp::Stabs,    kElectricPiano, Bass::Bounce, kFingeredBass, &kRunGroove},
          {"A'",     kRunA,        kRunTuneOnward,   kMarimba,    kGlockenspiel, Comp::Arpeggio, kNylonGuitar, Bass::Bounce, kFingeredBass, &kRunGroove},
          {"B",      kRunB,        kRunTuneB,        kOcarina,    {},           Comp::Pad,      kStrings,       Bass::Roots,  kFingeredBass, &kRunGrooveBright, 0, kFull},
          {"bridge", kRunBridge,   kRunTuneBridge,   kVibraphone, {},           Comp::Arpeggio, kHarp,          Bass::Hold,   kFingeredBass, &kShakerOnly},
          {"A''",    kRunA,        kRunTune,         kMarimba,    kFlute,       Comp::Stabs,    kElectricPiano, Bass::Bounce, kFingeredBass, &kRunGrooveBright},
      }},
      {"Car", 116, 4, {
          {"intro",  kRunIntro,    "",               kKalimba,    {},            Comp::Arpeggio, kNylonGuitar, Bass::Octaves, kFingeredBass, &kDriveGroove,     kUp},
          {"A",      kRunA,        kRunTuneOnward,   kKalimba,    {},            Comp::Stabs,    kPizzicato,   Bass::Octaves, kFingeredBass, &kDriveGroove,     kUp},
          {"B",      kRunB,        kRunTuneB,        kPanFlute,   {},            Comp::Stabs,    kPizzicato,   Bass::Bounce,  kFingeredBass, &kRunGrooveBright, kUp},
          {"bridge", kRunBridge,   kRunTuneBridge,   kVibraphone, {},            Comp::Arpeggio, kHarp,        Bass::Hold,    kFingeredBass, &kShakerOnly,      kUp},
          {"A''",    kRunA,        kRunTune,         kKalimba,    kGlockenspiel, Comp::Arpeggio, kNylonGuitar, Bass::Octaves, kFingeredBass, &kDriveGroove,     kUp},
      }},
  };
  // clang-format on
}

// ---------------------------------------------------------------- reading the notation

[[noreturn]] void Fail(const std::string& message) {
  // Mistakes in a score end the run here with status 1. Songs are built and written one after
  // another, so files of earlier songs may already have been updated.
  std::fprintf(stderr, "compose_music: %s\n", message.c_str());
  std::exit(1);
}

// Gives one part more than there are separators, empty ones included: "a|b|" becomes "a", "b" and
// "". ReadMelody drops such an empty tail, while ReadChords rejects it as a bar without chords.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  parts.push_back(part);
  return parts;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Pitch class of "C", "F#", "Bb" at the start of text; the letters read are counted in used.
int PitchClass(std::string_view text, std::size_t& used) {
  static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The empty check comes first because text[0] is read right after it. Only capitals count as
  // notes, so a rest has to be sorted out before this call.
  if (text.empty() || text[0] < 'A' || text[0] > 'G') Fail("not a note: " + std::string(text));
  int pitch = kNatural[text[0] - 'A'];
  used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pitch += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Brings a flat below C or a sharp above B back into 0..11: Cb is -1 + 12 = 11, B# is 24 % 12 =
  // 0.
  return (pitch + 12) % 12;
}

struct Chord {
  int root = 0;  // pitch class
  bool minor = false;
  int startUnit = 0;  // eighths from the start of its bar
  int units = 0;
};

std::vector<std::vector<Chord>> ReadChords(std::string_view text, int unitsPerBar, int transpose) {
  std::vector<std::vector<Chord>> bars;
  for (const std::string& bar : Split(text, '|')) {
    std::vector<std::string> names = Words(bar);
    // Chords share a bar equally, so their number has to divide it. "Gm C" in a waltz bar of 6
    // eighths gives 3 each; four chords there would be refused. This also guarantees that no bar
    // is empty, which ChordAt relies on.
    if (names.empty() || unitsPerBar % static_cast<int>(names.size()) != 0) Fail("bad chord bar: " + bar);
    const int each = unitsPerBar / static_cast<int>(names.size());
    std::vector<Chord> chords;
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::size_t used = 0;
      Chord chord;
      // Stays within 0..11 for the upward shifts used in Songs: B raised by 2 is 13 % 12 = 1, a C
      // sharp.
      chord.root = (PitchClass(names[i], used) + transpose) % 12;
      // Whatever follows the root must be exactly "m" or nothing. "Bb" is major because PitchClass
      // has already used up the b; "C7" fails on the next line.
      chord.minor = names[i].substr(used) == "m";
      if (!chord.minor && used != names[i].size()) Fail("unknown chord: " + names[i]);
      chord.startUnit = static_cast<int>(i) * each;
      chord.units = each;
      chords.push_back(chord);
    }
    bars.push_back(chords);
  }
  return bars;
}

struct Note {
  std::optional<int> key;  // none for a rest
  int units = 0;
};

std::vector<std::vector<Note>> ReadMelody(std::string_view text, int unitsPerBar, int transpose) {
  std::vector<std::vector<Note>> bars;
  // No bars at all means the band plays alone, which MidiFile accepts without comparing lengths.
  if (text.empty()) return bars;
  std::vector<std::string> barTexts = Split(text, '|');
  if (Words(barTexts.back()).empty()) barTexts.pop_back();
  for (const std::string& barText : barTexts) {
    std::vector<Note> notes;
    int total = 0;
    for (const std::string& word : Words(barText)) {
      const std::size_t dot = word.find('.');
      if (dot == std::string::npos) Fail("note without a length: " + word);
      Note note;
      note.units = std::stoi(word.substr(dot + 1));
      // Rests are caught before PitchClass, which would reject the letter r. Their key stays
      // empty, but their length still counts towards the bar.
      if (word.substr(0, dot) != "r") {
        std::size_t used = 0;
        const int pitch = PitchClass(word, used);
        const int octave = std::stoi(word.substr(used, dot - used));
        // MIDI numbers C4 as 60, hence the extra octave: E5 is 6 * 12 + 4 = 76, and 78 when raised
        // by 2.
        note.key = (octave + 1) * 12 + pitch + transpose;
      }
      total += note.units;
      notes.push_back(note);
    }
    // Catches a mistyped length in the bar where it occurs; otherwise the later notes would drift
    // against the chords.
    if (total != unitsPerBar) Fail("bar of " + std::to_string(total) + " eighths: " + barText);
    bars.push_back(notes);
  }
  return bars;
}

// Returns a reference into bar, so bar must outlive its use and must not be empty. A unit beyond
// the last chord falls back to that chord.
const Chord& ChordAt(const std::vector<Chord>& bar, int unit) {
  for (const Chord& chord : bar) {
    if (unit >= chord.startUnit && unit < chord.startUnit + chord.units) return chord;
  }
  return bar.back();
}

// The chord's root between F3 and E4, with its third and fifth above it.
std::vector<int> ChordKeys(const Chord& chord) {
  // Folds the roots into one octave starting at F3 = 53, so chords stay in the same register
  // whatever the root. C gives 53 + 7 = 60 and the keys 60, 64, 67; E, the highest, gives 64. The
  // result has three keys, which the arpeggio indexes directly.
  const int root = 53 + (chord.root - 5 + 12) % 12;
  return {root, root + (chord.minor ? 3 : 4), root + 7};
}

// The bass root between E2 and D#3.
int BassRoot(const Chord& chord) { return 40 + (chord.root - 4 + 12) % 12; }

// ---------------------------------------------------------------- writing MIDI

struct Event {
  // Counted from the start of the song; Chunk turns it into the distance from the previous event.
  int tick;
  int order;  // at one tick: note-offs, then settings, then note-ons
  std::vector<std::uint8_t> bytes;
};

// Collects one track's events in whatever order the arranging code adds them. That freedom is
// needed: PlayMelody writes a whole section before the first bar of chords is placed. Nothing is
// sorted or encoded until Chunk.
class Track {
 public:
  void Note(int channel, int key, int velocity, int startTick, int lengthTicks) {
    // The lower bound is 1 because MIDI reads a note-on with velocity 0 as a note-off.
    velocity = std::clamp(velocity, 1, 127);
    events_.push_back({startTick, 2, {Status(0x90, channel), Byte(key), Byte(velocity)}});
    // At least one tick long: with no length, the note-off would sort ahead of its own note-on and
    // the note would keep sounding.
    events_.push_back({startTick + std::max(1, lengthTicks), 0, {Status(0x80, channel), Byte(key), 0}});
  }
  void Program(int channel, int program, int tick) {
    events_.push_back({tick, 1, {Status(0xC0, channel), Byte(program)}});
  }
  void Control(int channel, int control, int value, int tick) {
    events_.push_back({tick, 1, {Status(0xB0, channel), Byte(control), Byte(value)}});
  }
  void Meta(int type, std::vector<std::uint8_t> data, int tick) {
    std::vector<std::uint8_t> bytes = {0xFF, Byte(type)};
    // A meta event is 0xFF, its type, the data length as a variable-length quantity, then the
    // data.
    AppendLength(bytes, data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    events_.push_back({tick, 1, bytes});
  }

  // The track chunk, its end at endTick so every track of a song loops at the same point.
  std::string Chunk(int endTick) const {
    std::vector<Event> sorted = events_;
    // A stable sort keeps events with equal tick and order as they were added. Ends come before
    // starts so that a key struck again on the tick where it stops is not silenced at once; the
    // arpeggio and the drums both do this.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    int now = 0;
    for (const Event& event : sorted) {
      if (event.tick > endTick) Fail("a note rings past the end of the song");
      // Events are stored as the time since the one before. The sort above guarantees that this
      // difference is not negative.
      AppendLength(body, static_cast<std::size_t>(event.tick - now));
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
      now = event.tick;
    }
    // Silence up to endTick goes into the delta of the end marker, FF 2F 00. The chunk length that
    // follows counts the marker too, so it can only be written once the body is finished.
    AppendLength(body, static_cast<std::size_t>(endTick - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::string chunk = "MTrk";
    AppendBigEndian(chunk, body.size(), 4);
    chunk.append(body.begin(), body.end());
    return chunk;
  }

  static void AppendBigEndian(std::string& out, std::size_t value, int bytes) {
    // Highest byte first, as MIDI headers require: 480 in two bytes is 01 E0.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }

 private:
  // Data bytes must have a clear high bit, or a reader takes them for a status byte. Values are
  // expected in 0..127; a larger one would wrap, so 130 would become 2.
  static std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0x7F); }
  static std::uint8_t Status(int kind, int channel) { return static_cast<std::uint8_t>(kind | channel); }
  // A MIDI variable-length quantity: seven bits a byte, high bit set on all but the last.
  static void AppendLength(std::vector<std::uint8_t>& out, std::size_t value) {
    std::uint8_t groups[5];
    int count = 0;
    // Runs at least once, so 0 is written as a single zero byte. Groups come out lowest first and
    // are written in reverse: 480 = 3 * 128 + 96 becomes 83 60. Five groups hold 35 bits, which
    // bounds the array.
    do {
      groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
      value >>= 7;
    } while (value != 0 && count < 5);
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
  }

  std::vector<Event> events_;
};

// ---------------------------------------------------------------- arranging

struct Band {
  // One track per part, plus a conductor that holds only the tempo and the metre.
  Track conductor, melody, counter, chords, bass, drums;
};

int Ticks(int units) { return units * kTicksPerEighth; }

void SetUpChannels(Band& band) {
  struct Mix {
    Track* track;
    int channel, volume, pan, reverb, chorus;
  };
  const Mix mixes[] = {
      {&band.melody, kMelody, 100, 64, 45, 10}, {&band.counter, kCounter, 70, 84, 55, 20},
      {&band.chords, kChords, 72, 44, 45, 20},  {&band.bass, kBass, 96, 64, 15, 0},
      {&band.drums, kDrums, 70, 70, 25, 0},
  };
  // Sent once at tick 0: controllers 7, 10, 91 and 93 are volume, pan, reverb and chorus, and pan
  // 64 is the middle. The sections vary controller 11 instead, so this balance holds for the whole
  // song.
  for (const Mix& mix : mixes) {
    mix.track->Control(mix.channel, 7, mix.volume, 0);
    mix.track->Control(mix.channel, 10, mix.pan, 0);
    mix.track->Control(mix.channel, 91, mix.reverb, 0);
    mix.track->Control(mix.channel, 93, mix.chorus, 0);
  }
}

// Writes the whole section at once with a tick of its own; the caller's position does not move.
// With no bars it only sets the programs. These sort ahead of notes on the same tick, so the first
// note already has the new sound.
void PlayMelody(Band& band, const Section& section, const std::vector<std::vector<Note>>& bars, int startTick) {
  band.melody.Program(kMelody, section.melodyProgram, startTick);
  if (section.counterProgram) band.counter.Program(kCounter, *section.counterProgram, startTick);
  int tick = startTick;
  for (const std::vector<Note>& bar : bars) {
    int unit = 0;
    for (const Note& note : bar) {
      if (note.key) {
        // Two eighths make a beat, so even units fall on one and are played louder. unit restarts
        // with each bar.
        const bool onBeat = unit % 2 == 0;
        // Cuts 40 ticks off whatever the length: one eighth sounds for 200 of its 240 ticks, two
        // for 440.
        const int length = Ticks(note.units) - kTicksPerEighth / 6;  // a breath between notes
        band.melody.Note(kMelody, *note.key, onBeat ? 92 : 82, tick, length);
        if (section.counterProgram) band.counter.Note(kCounter, *note.key + 12, 58, tick, length);
      }
      // Advances by the written length, not the shortened one, and does so for rests too; this
      // keeps the melody in step with the bars.
      tick += Ticks(note.units);
      unit += note.units;
    }
  }
}

// Walks the bar eighth by eighth and asks at each one whether the style strikes there. The chord
// is looked up anew each time, so a change in mid-bar is followed without special handling.
void PlayChords(Band& band, const Section& section, const std::vector<Chord>& bar, int barTick, int unitsPerBar) {
  for (int unit = 0; unit < unitsPerBar; ++unit) {
    const Chord& chord = ChordAt(bar, unit);
    const std::vector<int> keys = ChordKeys(chord);
    const int tick = barTick + Ticks(unit);
    switch (section.comp) {
      case Comp::Pad:
        // Struck once per chord and released 20 ticks early, so a chord filling a 4/4 bar sounds
        // for 1900 of 1920 ticks.
        if (unit == chord.startUnit) {
          for (int key : keys) band.chords.Note(kChords, key, 52, tick, Ticks(chord.units) - 20);
        }
        break;
      case Comp::Stabs:  // on the second and fourth beat
        if (unit % 4 == 2) {
          for (int key : keys) band.chords.Note(kChords, key, 60, tick, kTicksPerEighth);
        }
        break;
      case Comp::Waltz:  // the "pah pah" of the second and third beat
        if (unit == 2 || unit == 4) {
          // One and a half eighths, 360 ticks, leaves a gap of 120 before the next beat.
          for (int key : keys) band.chords.Note(kChords, key, 54, tick, kTicksPerEighth * 3 / 2);
        }
        break;
      case Comp::Arpeggio: {
        static constexpr int kShape[] = {0, 1, 2, 3, 2, 1};
        // Counts from the chord's start, so each new chord begins on its root. Index 3 stands for
        // the root an octave up. Six steps fill a waltz bar; an undivided 4/4 bar goes on with 0
        // and 1 for its last two eighths.
        const int step = kShape[(unit - chord.startUnit) % 6];
        const int key = step == 3 ? keys[0] + 12 : keys[static_cast<std::size_t>(step)];
        // Each note rings on into the next, but not past its chord.
        const int ringTicks = std::min(2, chord.startUnit + chord.units - unit) * kTicksPerEighth;
        band.chords.Note(kChords, key, unit % 2 == 0 ? 60 : 50, tick, ringTicks);
        break;
      }
    }
  }
}

void PlayBass(Band& band, const Section& section, const std::vector<Chord>& bar, int barTick, int unitsPerBar) {
  struct Hit {
    // Position in the bar, semitones above the bass root, and length; position and length are in
    // eighths.
    int unit, interval, units;
  };
  std::vector<Hit> hits;
  switch (section.bass) {
    case Bass::Roots:
      hits = {{0, 0, 4}, {4, 7, 4}};
      break;
    case Bass::Bounce:
      // Intervals of 7 and 12 are the fifth and the octave, which fit major and minor chords
      // alike.
      hits = {{0, 0, 2}, {3, 0, 1}, {4, 7, 2}, {6, 12, 1}, {7, 7, 1}};
      break;
    case Bass::Octaves:
      for (int unit = 0; unit < unitsPerBar; ++unit) hits.push_back({unit, unit % 2 == 0 ? 0 : 12, 1});
      break;
    case Bass::Waltz:
      hits = {{0, 0, 2}};
      break;
    case Bass::Hold:
      // The one style that follows the chords themselves and not a fixed rhythm: one long note for
      // each.
      for (const Chord& chord : bar) hits.push_back({chord.startUnit, 0, chord.units});
      break;
  }
  for (const Hit& hit : hits) {
    // The fixed patterns are laid out for 8 eighths; in a shorter bar the hits beyond its end are
    // dropped.
    if (hit.unit >= unitsPerBar) continue;
    // Each hit takes the chord sounding at its own position. In "Dm G" the bounce at unit 4 is the
    // fifth of G: 43 + 7 = 50, a D.
    const Chord& chord = ChordAt(bar, hit.unit);
    // Keeps a note from ringing into the next chord: a Roots hit of 4 eighths on a chord lasting 3
    // would be cut to 3.
    const int units = std::min(hit.units, chord.startUnit + chord.units - hit.unit);
    const int velocity = hit.unit == 0 ? 88 : 74;
    band.bass.Note(kBass, BassRoot(chord) + hit.interval, velocity, barTick + Ticks(hit.unit), Ticks(units) - 30);
  }
}

void PlayDrums(Band& band, const Groove& groove, int barTick, int unitsPerBar) {
  const int steps = unitsPerBar * 2;
  for (const DrumLine& line : groove.lines) {
    // A groove for the wrong metre ends here too: the 12 steps of a waltz line cannot fill a 4/4
    // bar of 16.
    if (static_cast<int>(line.steps.size()) != steps) Fail("a drum line does not fill its bar");
    for (int step = 0; step < steps; ++step) {
      const char mark = line.steps[static_cast<std::size_t>(step)];
      if (mark == '.') continue;
      // Steps are 120 ticks apart and last as long, so a hit ends exactly where the next step
      // begins.
      band.drums.Note(kDrums, line.key, mark == 'x' ? 84 : 56, barTick + step * kTicksPerEighth / 2,
                      kTicksPerEighth / 2);
    }
  }
}

std::string MidiFile(const Song& song) {
  const int unitsPerBar = song.beatsPerBar * 2;
  Band band;
  // Whole microseconds, rounded down: 108 beats a minute give 555555. The tempo event stores this
  // in three bytes, highest first, so the rate has to be at least 4.
  const int microsecondsPerBeat = 60'000'000 / song.beatsPerMinute;
  band.conductor.Meta(
      0x51,
      {static_cast<std::uint8_t>(microsecondsPerBeat >> 16), static_cast<std::uint8_t>(microsecondsPerBeat >> 8),
       static_cast<std::uint8_t>(microsecondsPerBeat)},
      0);
  // The denominator is given as a power of two, so 2 means quarter notes. 24 is the MIDI clocks
  // per metronome click and 8 the thirty-seconds in a quarter.
  band.conductor.Meta(0x58, {static_cast<std::uint8_t>(song.beatsPerBar), 2, 24, 8}, 0);
  SetUpChannels(band);
  int tick = 0;
  for (const Section& section : song.sections) {
    std::vector<std::vector<Chord>> chordBars = ReadChords(section.chords, unitsPerBar, section.transpose);
    std::vector<std::vector<Note>> melodyBars = ReadMelody(section.melody, unitsPerBar, section.transpose);
    // Compared because PlayMelody counts time on its own: with a bar too many or too few, the tune
    // would run over into the next section or leave a gap.
    if (!melodyBars.empty() && melodyBars.size() != chordBars.size()) {
      Fail(std::string(song.file) + " " + std::string(section.name) + ": melody and chords differ in length");
    }
    for (auto [track, channel] : {std::pair{&band.melody, kMelody}, std::pair{&band.counter, kCounter},
                                  std::pair{&band.chords, kChords}, std::pair{&band.bass, kBass}}) {
      // Sent for each section, the default 127 included, so that a quieter section does not leave
      // the following one quiet. Drums are not in the list and keep their level.
      track->Control(channel, 11, section.level, tick);
    }
    band.chords.Program(kChords, section.compProgram, tick);
    band.bass.Program(kBass, section.bassProgram, tick);
    // Called before the loop moves tick on, because the melody starts where the section does.
    PlayMelody(band, section, melodyBars, tick);
    for (const std::vector<Chord>& bar : chordBars) {
      PlayChords(band, section, bar, tick, unitsPerBar);
      PlayBass(band, section, bar, tick, unitsPerBar);
      if (section.groove) PlayDrums(band, *section.groove, tick, unitsPerBar);
      tick += Ticks(unitsPerBar);
    }
  }
  const Track* tracks[] = {&band.conductor, &band.melody, &band.counter, &band.chords, &band.bass, &band.drums};
  std::string file = "MThd";
  // The header is 6 bytes long: format, number of tracks and ticks per quarter, two bytes each.
  Track::AppendBigEndian(file, 6, 4);
  Track::AppendBigEndian(file, 1, 2);  // several tracks played together
  Track::AppendBigEndian(file, std::size(tracks), 2);
  Track::AppendBigEndian(file, kTicksPerQuarter, 2);
  for (const Track* track : tracks) file += track->Chunk(tick);
  return file;
}

// A file that cannot be opened reads as empty. Generated music starts with "MThd", so a missing
// file counts as different: it is reported in check mode and created otherwise.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  // Only the exact form "--check DIR" turns checking on; another first word with two arguments
  // gets the usage text and status 2.
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] MUSIC_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[argc - 1];
  int differing = 0;
  for (const Song& song : Songs()) {
    const std::filesystem::path file = dir / (std::string(song.file) + ".mid");
    const std::string bytes = MidiFile(song);
    // The output depends on the score alone and carries no time stamp, so a plain byte comparison
    // is enough. Files that already match are not rewritten.
    if (ReadFile(file) == bytes) continue;
    if (check) {
      std::fprintf(stderr, "%s differs from its score: run compose_music %s\n", file.c_str(), dir.c_str());
      // Checking carries on after a difference, so one run names every file that is out of step.
      ++differing;
      continue;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  // Only check mode raises the count, so a writing run that gets this far returns 0.
  return differing == 0 ? 0 : 1;
}
