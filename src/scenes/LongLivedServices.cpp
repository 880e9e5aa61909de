/*
 * Looks for each service in the running engine and creates the ones that are not there, so calling
 * it again does not double a service it can still find. Most go through CreateService, which gives
 * them an object of their own; the ads make their own arrangements, and the reminders get their
 * texts as they are created.
 */
#include "scenes/LongLivedServices.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/SoundController.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "services/NoInternetCheck.h"
#include "services/PushNotification.h"
#include "services/RankingController.h"
#include "services/ShortcutManager.h"

namespace {

// One service on its own object, marked to survive scene loads.
template <typename Service>
Service* CreateService(const std::string& name) {
  // Any setup done on the returned service, like the flag below, comes after the component has
  // been added to its object.
  auto* service = engine::GameObject::Create(name)->AddComponent<Service>();
  service->dontDestroyOnLoad = true;
  return service;
}

template <typename Service>
bool Exists() {
  return engine::Engine::Current().FindObjectOfType<Service>(true) != nullptr;
}

// The reminder texts: titles and bodies pair by position.
void CreateReminders() {
  // A text added to a title list needs its body at the same position in the matching list. The
  // weekday lists hold five entries each and the weekend lists three: the third weekday title,
  // "Tofu time!", goes with "Fresh blocks are sliding in."
  auto* reminders = engine::GameObject::Create("PushNotification")->AddComponent<PushNotification>();
  reminders->weekdayTitle = {"Your capybara misses you!", "A new best is waiting", "Tofu time!", "Quick break?",
                             "Gold is waiting"};
  reminders->weekdayDescribe = {"The tofu tower will not build itself. Come back for a quick run!",
                                "One more run could be the one. Tap in and stack!",
                                "Fresh blocks are sliding in. Can you land them all?",
                                "A minute of stacking is the best kind of break.",
                                "Perfect landings pay gold, and your capybara is ready to jump."};
  reminders->weekendTitle = {"Weekend tower challenge", "Lazy day, busy capybara", "Weekend fun!"};
  reminders->weekendDescribe = {"You have the time to beat your best. Go for it!",
                                "Stack a few blocks and relax with your capybara.",
                                "Build the tallest tofu tower of the week!"};
}

}  // namespace

// The order is the order they wake in: the player record before the sound switches that
// read it, remote values before the ads that wait for them.
void EnsureLongLivedServices() {
  if (!Exists<DataManager>()) CreateService<DataManager>("DataManager");
  // Either a registered instance or an object found by the search is enough to prevent a second
  // sound controller.
  if (!SoundController::Instance() && !Exists<SoundController>()) CreateService<SoundController>("SoundController");
  if (!Exists<FirebaseController>()) {
    FirebaseController* firebase = CreateService<FirebaseController>("FirebaseController");
    // Only a controller created here receives the standard defaults; one that already exists keeps
    // the values it has.
    firebase->defaultParams = FirebaseController::StandardDefaultParams();
  }
  // Has no check in front of it, unlike its neighbours, but must keep its place after the remote
  // values.
  EnsureAdsController();
  if (!Exists<RankingController>()) CreateService<RankingController>("RankingController");
  if (!Exists<NoInternetCheck>()) CreateService<NoInternetCheck>("NoInternetCheck");
  if (!Exists<ShortcutManager>()) CreateService<ShortcutManager>("ShortcutManager");
  if (!Exists<PushNotification>()) CreateReminders();
}
