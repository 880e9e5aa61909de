#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// A sound loaded from a WAV or OGG file. Clips are shared and cached by file, and readied
// on first use: a short one is decoded whole, a long one (music) is streamed from its file
// while it plays, so starting it costs no decoding and it holds no samples. A file that is
// missing yields no clip (one error line); a file that cannot be decoded yields a clip of
// zero duration that plays nothing.
class AudioClip {
 public:
  // The clip of this file, named after the file's stem; null when the file is missing.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The clip NAME.wav, else NAME.ogg, in folder; null when neither exists.
  static std::shared_ptr<AudioClip> FromFolder(const std::filesystem::path& folder, const std::string& name);
  // Forgets every cached clip (tests); clips still held elsewhere stay valid.
  static void ClearCache();
  // Engine side: drops decoded samples of every cached clip when the output closes.
  static void ReleaseAllDecoded();

  AudioClip(std::string name, std::filesystem::path file);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  // Length in seconds; 0 when the file cannot be decoded.
  float duration() const;
  // Clips at least this long stream.
  static constexpr float kStreamedFromSeconds = 10.0f;
  // True for a long clip, which plays on the mixer's one music stream.
  bool streamed() const;
  // The mixer's samples of a short clip; null when running silent, when the clip streams
  // or when the file cannot be decoded.
  Mix_Chunk* chunk() const;
  // The mixer's stream of a long clip; null when running silent, for a short clip or when
  // the file cannot be decoded.
  Mix_Music* music() const;

 private:
  void Decode() const;
  void DecodeForMixer() const;
  void OpenStream() const;
  void MeasureFromFile() const;
  void ReleaseDecoded() const;

  std::string name_;
  std::filesystem::path file_;
  mutable bool decoded_ = false;
  mutable float duration_ = 0.0f;
  mutable bool streamed_ = false;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable Mix_Music* music_ = nullptr;
};

}  // namespace engine
