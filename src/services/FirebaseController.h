#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "foundation/Singleton.h"
#include "platform/BackendClient.h"

namespace engine {
class Inspector;
}

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// One remote value already parsed, decoded as T; nullopt when it does not decode. Plain
// values, lists and records that name their fields (VisitFields) are read member by
// member, so a number too large for its field keeps that field's default and is named in
// rangeProblems instead of being converted; other types go through their from_json.
template <typename T>
std::optional<T> DecodeRemoteJson(const nlohmann::json& json, std::vector<std::string>* rangeProblems) {
  if constexpr (jsonfields::IsDecodable<T>()) {
    T value{};
    std::vector<std::string> shapeProblems;
    std::vector<std::string> numberProblems;
    jsonfields::DecodeValue(json, value, shapeProblems, numberProblems);
    if (!shapeProblems.empty()) return std::nullopt;
    if (rangeProblems) rangeProblems->insert(rangeProblems->end(), numberProblems.begin(), numberProblems.end());
    return value;
  } else {
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }
}

// A remote value's JSON text decoded as T. Empty text (no value anywhere) gives T's empty
// value (nullopt, an empty list, an object with its own defaults); text that does not decode
// as T gives the fallback. Never throws.
template <typename T>
T DecodeRemoteValue(const std::string& text, T fallback, std::vector<std::string>* rangeProblems = nullptr) {
  if (text.empty()) return T{};
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return fallback;
  if constexpr (kIsOptional<T>) {
    if (json.is_null()) return T{};
    auto decoded = DecodeRemoteJson<typename T::value_type>(json, rangeProblems);
    return decoded ? T(std::move(*decoded)) : fallback;
  } else {
    auto decoded = DecodeRemoteJson<T>(json, rangeProblems);
    return decoded ? std::move(*decoded) : fallback;
  }
}

// One in-app default of a remote value: JSON text for structured keys.
struct DefaultFirebaseRemoteConfigItem {
  std::string key;
  std::string value;
};

// The game's front to its online services: remote values, analytics, anonymous sign-in and
// the leaderboard document. Remote values are fetched once at start; until a fetch has been
// activated they are the in-app defaults.
class FirebaseController : public Singleton<FirebaseController> {
  ENGINE_COMPONENT(FirebaseController, Singleton<FirebaseController>)

 public:
  using OnGeneratedKeysDelegate = std::function<void()>;
  using Parameter = platform::AnalyticsParameter;

  enum class FetchStatus { Success, Failure, Pending };

  // The in-app defaults for the four remote keys the game reads.
  static std::vector<DefaultFirebaseRemoteConfigItem> StandardDefaultParams();

  std::vector<DefaultFirebaseRemoteConfigItem> defaultParams = StandardDefaultParams();
  std::map<std::string, std::string> remoteConfigs;
  bool keysGenerated = false;
  std::vector<OnGeneratedKeysDelegate> OnGeneratedKeys;
  // Set from the sign-in's own thread while the main thread polls it.
  std::atomic<bool> authed{false};

  // The signed-in user's id; empty while nobody is signed in.
  std::string uid() const;

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value);
  void TrackEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
  void TrackEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

  // The key's current text decoded as T (see DecodeRemoteValue), anew on every call.
  template <typename T>
  T GetRemoteConfig(const std::string& key, T fallback) const {
    return DecodeRemoteValue<T>(RemoteConfigText(key), std::move(fallback));
  }
  // The activated fetched value, else the in-app default, else empty text.
  std::string RemoteConfigText(const std::string& key) const;

  // Replaces the player's document in collection "data". The outcome arrives on the main
  // thread: a failure is logged and completion is not called.
  void SetData(const nlohmann::ordered_json& fields, std::function<void()> completion = nullptr);

  void GenerateKeys();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // Guards the sign-in's completion, which runs on the client's thread, against a
  // controller that has gone meanwhile.
  struct Lifetime {
    std::mutex mutex;
    bool alive = true;
  };

  platform::BackendClient* Client() const;
  void SetDefault();
  void FetchDataAsync();
  void FetchComplete(FetchStatus status, std::map<std::string, std::string> fetched, const std::string& error);
  void InitAuth();
  void OnSignedIn(const platform::SignInResult& result);
  void Send(platform::AnalyticsEvent event);

  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> activated_;
  std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
};
