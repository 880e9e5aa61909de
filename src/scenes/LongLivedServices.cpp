#include "scenes/LongLivedServices.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "services/NoInternetCheck.h"
#include "services/RankingController.h"

namespace {

// One service on its own object, marked to survive scene loads.
template <typename Service>
Service* CreateService(const std::string& name) {
  auto* service = engine::GameObject::Create(name)->AddComponent<Service>();
  service->dontDestroyOnLoad = true;
  return service;
}

template <typename Service>
bool Exists() {
  return engine::Engine::Current().FindObjectOfType<Service>(true) != nullptr;
}

}  // namespace

// The order is the order they wake in: the player record before the sound switches that
// read it, remote values before the ads that wait for them.
void EnsureLongLivedServices() {
  if (!Exists<DataManager>()) CreateService<DataManager>("DataManager");
  if (!SoundController::Instance() && !Exists<SoundController>()) CreateService<SoundController>("SoundController");
  if (!Exists<FirebaseController>()) {
    FirebaseController* firebase = CreateService<FirebaseController>("FirebaseController");
    firebase->defaultParams = FirebaseController::StandardDefaultParams();
  }
  EnsureAdsController();
  if (!Exists<RankingController>()) CreateService<RankingController>("RankingController");
  if (!Exists<NoInternetCheck>()) CreateService<NoInternetCheck>("NoInternetCheck");
}
