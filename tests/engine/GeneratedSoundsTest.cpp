#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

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

std::uint32_t ReadLe(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(SoundNamesTest, TableHoldsEveryComboAndEachFieldOnce) {
  std::set<std::string_view> fields;
  for (const auto& role : sound_names::kClipRoles) {
    EXPECT_TRUE(fields.insert(role.field).second) << role.field;
  }
  auto names = sound_names::AllClipNames();
  for (int combo = 1; combo <= sound_names::kComboCount; ++combo) {
    std::string name = sound_names::ComboClipName(combo);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(sound_names::ComboClipName(7), "combo_07");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(GeneratedSoundsTest, EveryClipNameHasADistinctSmallMonoWav) {
  std::set<std::string> contents;
  for (const std::string& name : sound_names::AllClipNames()) {
    SCOPED_TRACE(name);
    std::string bytes = ReadFile(kSoundFolder / (name + ".wav"));
    ASSERT_GT(bytes.size(), 44u) << "missing or empty";
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(bytes.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(ReadLe(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(ReadLe(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(ReadLe(bytes, 24, 4), 22050u);
    EXPECT_EQ(ReadLe(bytes, 34, 2), 16u);
    EXPECT_EQ(ReadLe(bytes, 40, 4), bytes.size() - 44);
    const double seconds = (bytes.size() - 44) / (2.0 * 22050.0);
    if (sound_names::IsMusic(name)) {
      EXPECT_GE(seconds, 2.0);
      EXPECT_LT(bytes.size(), 400u * 1024u);
    } else {
      EXPECT_GT(seconds, 0.05);
      EXPECT_LT(bytes.size(), 100u * 1024u);
    }
    EXPECT_TRUE(contents.insert(bytes.substr(44)).second) << "sounds the same as another clip";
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
