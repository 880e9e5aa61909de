#pragma once

// Loudness of the generated clips, shared by the sound generator and the test over its output.
namespace sound_levels {

inline constexpr int kSampleRate = 44100;

// A cue's loudness is the RMS of its loudest window: short and long cues are heard at their
// strongest moment, so a click and a fanfare come out equally loud.
inline constexpr double kCueWindowSeconds = 0.1;
inline constexpr double kCueLoudnessDb = -18.0;  // dBFS
// Music is measured over the whole loop and sits a few dB under the cues.
inline constexpr double kMusicLoudnessDb = -23.0;  // dBFS
// Highest peak allowed before encoding; the encoder's small overshoot stays under full scale.
inline constexpr double kPeakCeiling = 0.89;

}  // namespace sound_levels
