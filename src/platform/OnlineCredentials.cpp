/*
 * Turns a small JSON account file into a checked set of three strings and back. Load is the way
 * in: ReadFile fetches a bounded amount, then Parse checks size, shape, lengths and characters in
 * that order, and a failure leads to one error line and an attempt to move the file aside. Save is
 * the way out: ToText, then WriteAll into a temporary file that takes the real name only once
 * everything is written.
 */
#include "platform/OnlineCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace platform {
namespace {

constexpr std::size_t kMaxFileBytes = 16 * 1024;
constexpr std::size_t kMaxUidLength = 128;
constexpr std::size_t kMaxTokenLength = 512;
constexpr std::size_t kMaxBackendLength = 4096;

bool IsUidCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The token goes into a request header, so it may hold only characters that cannot end or
// split the header line.
bool IsTokenCharacter(char c) { return IsUidCharacter(c) || c == '.' || c == '~' || c == '+' || c == '/' || c == '='; }

// True for empty text, so Parse tests for emptiness separately.
template <typename Predicate>
bool AllOf(const std::string& text, Predicate predicate) {
  for (char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

// Returns false whatever happens, so a check can set the reason and leave in one statement. A null
// error just drops the reason.
bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// The type is tested before get, which would throw on a value that is not text. The length counts
// bytes, and out may already hold the overlong text when this returns false.
bool ReadText(const nlohmann::json& object, const char* key, std::size_t maxLength, std::string& out,
              std::string* error) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return Fail(error, "a field is missing or not text");
  out = found->get<std::string>();
  if (out.size() > maxLength) return Fail(error, "a field is too long");
  return true;
}

// Reads at most one byte more than Parse accepts: a file of 20000 bytes comes back as 16385
// characters, which Parse refuses, and the rest is not loaded.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer leaves the stream in a failed state, so gcount tells how much
  // of the buffer is real.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// write may take only part of the text: if 100 of 300 bytes go out, the next round starts at
// offset 100 with 200 left. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  // Flushed before Save renames the file, so the final name does not come to stand for data still
  // waiting to be written.
  return ::fsync(descriptor) == 0;
}

}  // namespace

std::optional<OnlineCredentials> OnlineCredentials::Parse(std::string_view text, std::string* error) {
  if (text.size() > kMaxFileBytes) {
    Fail(error, "the file is too large");
    return std::nullopt;
  }
  // With exceptions off, broken JSON gives a discarded value. That is no object either, so the
  // next test covers both cases.
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (!object.is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  OnlineCredentials credentials;
  if (!ReadText(object, "uid", kMaxUidLength, credentials.uid, error) ||
      !ReadText(object, "token", kMaxTokenLength, credentials.token, error) ||
      !ReadText(object, "backend", kMaxBackendLength, credentials.backend, error)) {
    return std::nullopt;
  }
  // Only the user id and the token have a character rule; backend is limited in length and may be
  // empty.
  if (credentials.uid.empty() || !AllOf(credentials.uid, IsUidCharacter)) {
    Fail(error, "the user id is empty or holds unexpected characters");
    return std::nullopt;
  }
  if (credentials.token.empty() || !AllOf(credentials.token, IsTokenCharacter)) {
    Fail(error, "the token is empty or holds unexpected characters");
    return std::nullopt;
  }
  return credentials;
}

std::string OnlineCredentials::ToText() const {
  return nlohmann::json{{"uid", uid}, {"token", token}, {"backend", backend}}.dump();
}

std::optional<OnlineCredentials> OnlineCredentials::Load(const std::filesystem::path& file) {
  std::error_code failure;
  if (!std::filesystem::exists(file, failure)) return std::nullopt;
  std::optional<std::string> text = ReadFile(file);
  // Stands when ReadFile gives nothing; otherwise Parse overwrites it with its own reason.
  std::string reason = "it cannot be read";
  std::optional<OnlineCredentials> credentials;
  if (text) credentials = Parse(*text, &reason);
  if (!credentials) {
    std::string problem;
    if (std::optional<std::filesystem::path> aside = engine::DataFolder::MoveAside(file, &problem)) {
      engine::Log::Errorf("The online account file {} is unusable ({}); moved it to {}, signing in anew", file.string(),
                          reason, aside->string());
    } else {
      engine::Log::Errorf("The online account file {} is unusable ({}) and could not be moved aside ({})",
                          file.string(), reason, problem);
    }
  }
  return credentials;
}

bool OnlineCredentials::Save(const std::filesystem::path& file) const {
  std::filesystem::path temporary = file;
  // Beside the target, so the rename stays within one directory.
  temporary += ".tmp";
  int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0) {
    engine::Log::Errorf("Could not write the online account file {}: {}", temporary.string(), std::strerror(errno));
    return false;
  }
  // An existing file keeps its old mode through O_CREAT, so set it again.
  bool written = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 && WriteAll(descriptor, ToText());
  // close is evaluated first, so the descriptor is released even after a failed write, and a
  // failing close counts as a failed write.
  written = (::close(descriptor) == 0) && written;
  std::error_code failure;
  // The rename swaps the files in one step; until then the old account file is untouched.
  if (written) std::filesystem::rename(temporary, file, failure);
  if (!written || failure) {
    engine::Log::Errorf("Could not write the online account file {}", file.string());
    std::filesystem::remove(temporary, failure);
    return false;
  }
  return true;
}

}  // namespace platform
