#pragma once

// General MIDI program numbers (0-based) and the percussion keys of channel 10, as the
// music's scores and the sound cues use them.
namespace gm {

constexpr int kElectricPiano = 4;
constexpr int kCelesta = 8;
constexpr int kGlockenspiel = 9;
constexpr int kVibraphone = 11;
constexpr int kMarimba = 12;
constexpr int kXylophone = 13;
constexpr int kNylonGuitar = 24;
constexpr int kAcousticBass = 32;
constexpr int kFingeredBass = 33;
constexpr int kFretlessBass = 35;
constexpr int kPizzicato = 45;
constexpr int kHarp = 46;
constexpr int kStrings = 48;
constexpr int kTrumpet = 56;
constexpr int kTrombone = 57;
constexpr int kTuba = 58;
constexpr int kBrassSection = 61;
constexpr int kOboe = 68;
constexpr int kClarinet = 71;
constexpr int kFlute = 73;
constexpr int kPanFlute = 75;
constexpr int kOcarina = 79;
constexpr int kKalimba = 108;
constexpr int kBirdTweet = 123;

constexpr int kKick = 36;
constexpr int kSideStick = 37;
constexpr int kSnare = 38;
constexpr int kLowFloorTom = 41;
constexpr int kClosedHat = 42;
constexpr int kTambourine = 54;
constexpr int kSplash = 55;
constexpr int kShaker = 70;
constexpr int kClaves = 75;
constexpr int kHighWoodBlock = 76;
constexpr int kLowWoodBlock = 77;
constexpr int kOpenTriangle = 81;

}  // namespace gm
