#include "engine/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Every clip alive, cached or not, so closing the output can free all decoded samples.
std::vector<const AudioClip*>& LiveClips() {
  static std::vector<const AudioClip*> clips;
  return clips;
}

// Missing files are remembered as null so each one is reported once.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  // The live list must outlive the cache, whose clips leave it as they go.
  LiveClips();
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

float SecondsOfPcm(std::uint32_t bytes, int frequency, int channels, SDL_AudioFormat format) {
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
  if (frequency <= 0 || frameBytes <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(bytes) / frameBytes / frequency);
}

std::uint64_t ReadLe(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string ReadRange(std::ifstream& in, std::streamoff from, std::size_t count) {
  std::string bytes(count, '\0');
  in.seekg(from);
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  in.clear();
  return bytes;
}

// Length of an Ogg Vorbis file from its headers: the sample rate sits in the first packet
// and the sample count in the granule position of the last page, so only the file's head
// and tail are read. 0 when it is not one.
float OggVorbisSeconds(const std::filesystem::path& file) {
  constexpr std::size_t kHeadBytes = 4096;
  constexpr std::size_t kTailBytes = 70000;  // more than the largest Ogg page
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return 0.0f;
  const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
  const std::string head = ReadRange(in, 0, std::min(size, kHeadBytes));
  constexpr std::size_t kPageHeader = 27;
  if (head.size() < kPageHeader || head.compare(0, 4, "OggS") != 0) return 0.0f;
  const std::size_t packet = kPageHeader + static_cast<unsigned char>(head[26]);
  if (head.size() < packet + 16 || head[packet] != 1 || head.compare(packet + 1, 6, "vorbis") != 0) {
    return 0.0f;
  }
  const auto rate = static_cast<std::uint32_t>(ReadLe(head, packet + 12, 4));
  const std::size_t tailStart = size > kTailBytes ? size - kTailBytes : 0;
  const std::string tail = ReadRange(in, static_cast<std::streamoff>(tailStart), size - tailStart);
  const std::size_t lastPage = tail.rfind("OggS");
  if (rate == 0 || lastPage == std::string::npos || lastPage + 14 > tail.size()) return 0.0f;
  const std::uint64_t samples = ReadLe(tail, lastPage + 6, 8);
  if (samples == ~std::uint64_t{0}) return 0.0f;  // a page with no finished packet
  return static_cast<float>(static_cast<double>(samples) / rate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  std::shared_ptr<AudioClip> clip;
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    clip = std::make_shared<AudioClip>(file.stem().string(), file);
  } else {
    Log::Errorf("Audio clip file not found: {}", key);
  }
  cache.emplace(key, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFolder(const std::filesystem::path& folder, const std::string& name) {
  // A name is a file in the folder, never a path out of it.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..") {
    Log::Errorf("Not an audio clip name: \"{}\"", name);
    return nullptr;
  }
  for (const char* extension : {".wav", ".ogg"}) {
    std::filesystem::path file = folder / (name + extension);
    std::error_code error;
    if (Cache().count(file.lexically_normal().string()) || std::filesystem::is_regular_file(file, error)) {
      if (auto clip = Load(file)) return clip;
    }
  }
  return Load(folder / (name + ".wav"));  // reports the missing clip once
}

void AudioClip::ClearCache() { Cache().clear(); }

void AudioClip::ReleaseAllDecoded() {
  for (const AudioClip* clip : LiveClips()) clip->ReleaseDecoded();
}

AudioClip::AudioClip(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {
  LiveClips().push_back(this);
}

AudioClip::~AudioClip() {
  ReleaseDecoded();
  auto& clips = LiveClips();
  clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

float AudioClip::duration() const {
  Decode();
  return duration_;
}

bool AudioClip::streamed() const {
  Decode();
  return streamed_;
}

Mix_Chunk* AudioClip::chunk() const {
  Decode();
  return chunk_;
}

Mix_Music* AudioClip::music() const {
  Decode();
  return music_;
}

// The length comes from the file's headers first, so a long clip is known to stream
// before anything is decoded; a short one (or one whose headers say nothing) then takes
// the length of its decoded samples.
void AudioClip::Decode() const {
  if (decoded_) return;
  decoded_ = true;
  Audio::EnsureOpen();
  MeasureFromFile();
  streamed_ = duration_ >= kStreamedFromSeconds;
  if (!Audio::isSilent()) {
    if (streamed_) {
      OpenStream();
    } else {
      DecodeForMixer();
    }
  }
  if (duration_ <= 0.0f) Log::Errorf("Audio clip cannot be decoded: {}", file_.string());
}

void AudioClip::DecodeForMixer() const {
  duration_ = 0.0f;
  // The mixer does not free the stream when it fails to recognise a file, so keep it here.
  SDL_RWops* stream = SDL_RWFromFile(file_.string().c_str(), "rb");
  if (!stream) return;
  chunk_ = Mix_LoadWAV_RW(stream, 0);
  SDL_RWclose(stream);
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (!chunk_ || Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
  duration_ = SecondsOfPcm(chunk_->alen, frequency, channels, format);
}

// Opening reads the stream's headers only; samples are decoded as the mixer plays them.
void AudioClip::OpenStream() const {
  music_ = Mix_LoadMUS(file_.string().c_str());
  if (!music_) {
    Log::Debugf("Audio stream cannot be opened: {}", Mix_GetError());
    duration_ = 0.0f;
  }
}

void AudioClip::MeasureFromFile() const {
  if (file_.extension() == ".ogg") {
    duration_ = OggVorbisSeconds(file_);
    return;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file_.string().c_str(), &spec, &buffer, &length)) return;
  duration_ = SecondsOfPcm(length, spec.freq, spec.channels, spec.format);
  SDL_FreeWAV(buffer);
}

void AudioClip::ReleaseDecoded() const {
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  streamed_ = false;
  duration_ = 0.0f;
  decoded_ = false;
}

}  // namespace engine
