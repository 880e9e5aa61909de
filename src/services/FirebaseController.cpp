/*
 * Start copies the in-app defaults, asks the client for the remote values and signs in
 * anonymously. The fetch result is posted to MainThreadQueue, which Update drains, and goes
 * through FetchComplete to GenerateKeys whatever its status, so listeners also run when only the
 * defaults are known. Sign-in works differently: its completion stays on the client's thread and
 * is guarded by lifetime_. Analytics and document writes look the client up on each call and are
 * dropped with a log line when there is none.
 */
#include "services/FirebaseController.h"

#include <utility>

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/OnlineServices.h"

namespace {

// Every show flag is false here, so these stay off until a fetched text replaces this one. The
// replacement is whole: fetched and default texts are not merged member by member.
constexpr const char* kDefaultAdConfigParam =
    R"({"interGap":25,"appOpenGap":20,"collapseGap":20,"blockCount":20,"showNative":false,)"
    R"("ageRestricted":false,"showCollapse":false,"baitRate":0,"showInterStart":false,"showInter":false})";

std::string DocumentText(const nlohmann::ordered_json& fields) {
  // The replace handler puts a replacement character in place of invalid UTF-8; the strict default
  // would throw, and this text is only for the log.
  return fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<DefaultFirebaseRemoteConfigItem> FirebaseController::StandardDefaultParams() {
  return {
      {"AdConfigParam", kDefaultAdConfigParam},
      {"TestDevices", "[]"},
      {"RankingData", "[]"},
      {"GlobalRanking", "[]"},
  };
}

platform::BackendClient* FirebaseController::Client() const {
  platform::OnlineServices* services = platform::OnlineServices::Current();
  return services ? services->client() : nullptr;
}

std::string FirebaseController::uid() const {
  platform::BackendClient* client = Client();
  return client ? client->uid() : std::string();
}

// ---------------------------------------------------------------- start-up

void FirebaseController::Start() {
  SetDefault();
  InitAuth();
}

void FirebaseController::Update() { platform::MainThreadQueue::Drain(); }

void FirebaseController::OnDestroy() {
  {
    // Taking the mutex waits for a sign-in completion that is already inside OnSignedIn. One that
    // comes later finds alive false and leaves this object alone.
    std::lock_guard lock(lifetime_->mutex);
    lifetime_->alive = false;
  }
  Singleton<FirebaseController>::OnDestroy();
}

void FirebaseController::SetDefault() {
  // Without defaults nothing is fetched either, so this path does not reach GenerateKeys.
  if (defaultParams.empty()) return;
  defaults_.clear();
  for (const DefaultFirebaseRemoteConfigItem& item : defaultParams) {
    // emplace leaves an existing key alone and returns false in second, which is how a repeated
    // key is noticed while its first value stays.
    if (!defaults_.emplace(item.key, item.value).second) {
      engine::Log::Errorf("Remote config default '{}' is given twice; the first one is kept", item.key);
    }
  }
  FetchDataAsync();
}

void FirebaseController::FetchDataAsync() {
  engine::Log::Debug("FetchDataAsync");
  platform::BackendClient* client = Client();
  if (!client) {
    FetchComplete(FetchStatus::Failure, {}, "no online services");
    return;
  }
  engine::Ref<FirebaseController> self(this);
  client->FetchConfig([self](const platform::ConfigResult& result) {
    // ok is tested first, and a cancelled fetch counts as Pending rather than Failure.
    FetchStatus status =
        result.ok ? FetchStatus::Success : (result.cancelled ? FetchStatus::Pending : FetchStatus::Failure);
    // The values are copied because result is only a reference, and the posted work runs after
    // this callback may have returned. mutable lets that work move its own copy on. self is tested
    // there, in case the controller has gone by then.
    platform::MainThreadQueue::Post([self, status, values = result.values, error = result.error]() mutable {
      if (self) self->FetchComplete(status, std::move(values), error);
    });
  });
}

void FirebaseController::FetchComplete(FetchStatus status, std::map<std::string, std::string> fetched,
                                       const std::string& error) {
  engine::Log::Debug("FetchComplete");
  // Only a success replaces activated_. The other two outcomes leave it as it was, and the keys
  // are then generated from that and the defaults.
  switch (status) {
    case FetchStatus::Success:
      activated_ = std::move(fetched);
      break;
    case FetchStatus::Failure:
      engine::Log::Error("Fetch failed!");
      if (!error.empty()) engine::Log::Debugf("Remote config could not be fetched: {}", error);
      break;
    case FetchStatus::Pending:
      engine::Log::Error("Fetch pending!");
      break;
  }
  GenerateKeys();
}

void FirebaseController::GenerateKeys() {
  // Collects the keys of both maps, so a fetched key without a default is included too. Only the
  // keys matter here, since RemoteConfigText picks the text again for each one.
  std::map<std::string, std::string> known = defaults_;
  for (const auto& [key, value] : activated_) known[key] = value;
  for (const auto& [key, value] : known) {
    remoteConfigs[key] = RemoteConfigText(key);
    engine::Log::Debugf("Remote config {}: {}", key, remoteConfigs[key]);
  }
  // remoteConfigs is complete before the first listener runs, but keysGenerated is raised after
  // the last one, so a listener that reads the flag on the first pass still sees false.
  for (const OnGeneratedKeysDelegate& listener : OnGeneratedKeys) {
    if (listener) listener();
  }
  keysGenerated = true;
}

std::string FirebaseController::RemoteConfigText(const std::string& key) const {
  // Only the key's presence counts: a fetched empty text still wins over the default.
  if (auto fetched = activated_.find(key); fetched != activated_.end()) return fetched->second;
  if (auto given = defaults_.find(key); given != defaults_.end()) return given->second;
  return {};
}

// ---------------------------------------------------------------- sign-in

void FirebaseController::InitAuth() {
  platform::BackendClient* client = Client();
  // A client that already has a user needs no new sign-in, so authed is raised at once.
  if (client && client->HasUser()) {
    engine::Log::Debug("Last Authen User ID: " + client->uid());
    authed = true;
    return;
  }
  if (!client) {
    engine::Log::Error("SignInAnonymouslyAsync encountered an error: no online services");
    return;
  }
  // The completion stays on the client's thread: it only sets the atomic flag and logs.
  client->SignInAnonymously([this, lifetime = lifetime_](const platform::SignInResult& result) {
    // The lock is held through OnSignedIn, so OnDestroy cannot get past clearing alive in the
    // middle of it. The lambda has its own share of lifetime, so the mutex outlives the
    // controller, and this is used only after alive was read as true.
    std::lock_guard lock(lifetime->mutex);
    if (lifetime->alive) OnSignedIn(result);
  });
}

void FirebaseController::OnSignedIn(const platform::SignInResult& result) {
  if (result.cancelled) {
    engine::Log::Error("SignInAnonymouslyAsync was canceled.");
  } else if (!result.ok) {
    engine::Log::Error("SignInAnonymouslyAsync encountered an error: " + result.error);
  } else {
    // Logged before the flag is raised: other threads wait on the flag, and the line must
    // already be there when they see it.
    engine::Log::Debug("Authen User ID: " + result.uid);
    authed = true;
  }
}

// ---------------------------------------------------------------- analytics

void FirebaseController::Send(platform::AnalyticsEvent event) {
  platform::BackendClient* client = Client();
  if (!client) {
    engine::Log::Errorf("Analytics event '{}' dropped: no online services", event.name);
    return;
  }
  client->TrackEvent(std::move(event));
}

void FirebaseController::TrackEvent(const std::string& eventName) { Send({eventName, {}}); }

void FirebaseController::TrackEvent(const std::string& eventName, const std::string& parameterName,
                                    std::int64_t value) {
  Send({eventName, {{parameterName, value}}});
}

void FirebaseController::TrackEvent(const std::string& eventName, const std::string& parameterName,
                                    const std::string& value) {
  Send({eventName, {{parameterName, value}}});
}

void FirebaseController::TrackEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
  Send({eventName, parameters});
}

// ---------------------------------------------------------------- document store

void FirebaseController::SetData(const nlohmann::ordered_json& fields, std::function<void()> completion) {
  platform::BackendClient* client = Client();
  if (!client) {
    engine::Log::Error("The data could not be pushed: no online services");
    // completion is not called here, just as it is not after a failed write.
    return;
  }
  engine::Ref<FirebaseController> self(this);
  client->PutDocument(fields,
                      [self, fields, completion = std::move(completion)](const platform::BackendResult& result) {
                        // fields and result are copied into the posted work because it runs later,
                        // from Update, when this callback's reference to result may no longer be
                        // valid.
                        platform::MainThreadQueue::Post([self, fields, completion, result] {
                          if (!self) return;
                          if (!result.ok) {
                            engine::Log::Error(result.error);
                            return;
                          }
                          engine::Log::Debug("Your data has been push to server: " + DocumentText(fields));
                          if (completion) completion();
                        });
                      });
}

// ---------------------------------------------------------------- automation

void FirebaseController::Inspect(engine::Inspector& inspector) {
  Singleton<FirebaseController>::Inspect(inspector);
  inspector.Field("keysGenerated", keysGenerated);
  inspector.Field("authed", authed.load());
  inspector.Field("uid", uid());
}
