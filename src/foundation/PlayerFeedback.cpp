/*
 * Keeps one program-wide connection, an owner with its callbacks, and passes each question about
 * switches and clips on to it.
 */
#include "foundation/PlayerFeedback.h"

#include <utility>

namespace {

struct Connection {
  const void* owner = nullptr;
  PlayerFeedback::Source source;
};

Connection& Current() {
  static Connection connection;
  return connection;
}

// A callback left empty counts as on, so a source may supply just some of them.
bool SwitchOn(const std::function<bool()>& read) { return !read || read(); }

}  // namespace

// The latest call wins and replaces the previous owner's callbacks as a whole.
void PlayerFeedback::Connect(const void* owner, Source source) { Current() = {owner, std::move(source)}; }

void PlayerFeedback::Disconnect(const void* owner) {
  // Drops the callbacks together with the owner, so nothing they captured is used afterwards.
  if (Current().owner == owner) Current() = {};
}

bool PlayerFeedback::SoundOn() { return SwitchOn(Current().source.soundOn); }

bool PlayerFeedback::MusicOn() { return SwitchOn(Current().source.musicOn); }

bool PlayerFeedback::VibrationsOn() { return SwitchOn(Current().source.vibrationsOn); }

std::shared_ptr<engine::AudioClip> PlayerFeedback::FindClip(std::string_view name) {
  const auto& find = Current().source.findClip;
  return find ? find(name) : nullptr;
}
