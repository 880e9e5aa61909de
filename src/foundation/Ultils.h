#pragma once

#include <functional>
#include <iterator>
#include <ranges>
#include <string>

#include "engine/Random.h"
#include "platform/WebRequest.h"

namespace engine {
class GameObject;
class SkeletonAnimationApi;
class Transform;
}  // namespace engine

// Small operations shared by many screens. Holds no state.
class Ultils {
 public:
  // Pop-in: shows the object and scales it 0 → 1.2 → 1.
  static void ShowBtn(engine::Transform& t);
  // Pop-out: scales 1 → 1.2 → 0, then runs done (when given) and hides the object.
  static void HideBtn(engine::Transform& t, std::function<void()> done = nullptr);
  // A button that has become available pulses (scale to 0.9 and back, for ever); one that
  // is not available stops every tween of its transform and gets its scale back. Reads only
  // whether the button is interactable, so any button control can be passed with its
  // accessor.
  static void ReadyBtn(engine::GameObject* button, const std::function<bool()>& interactable);

  // Two-digit time fields: 10 gives "10", 9 gives "09", 0 gives "00".
  static std::string FormatNumberTime(int value);

  // In place, Fisher–Yates from the end with the game's random generator. A list of zero or
  // one element draws no number.
  template <std::ranges::random_access_range List>
  static void Shuffle(List& list) {
    auto n = static_cast<int>(std::ranges::size(list));
    auto first = std::ranges::begin(list);
    while (n > 1) {
      int k = engine::Random::Range(0, n);
      --n;
      std::ranges::iter_swap(first + k, first + n);
    }
  }

  // The app's page in the store.
  static std::string GetUrlGameOnStore();

  // Plays name on track 0 of the skeleton, first clearing its tracks and/or resetting it
  // to its setup pose when asked. A missing skeleton is skipped.
  static void SetAnimation(engine::SkeletonAnimationApi* skeleton, const std::string& name, bool loop, bool clearTracks,
                           bool resetBones);

  // Downloads the text of link off the main thread. Poll the task's IsDone(); its Result()
  // is the page for a status of 200 to 298 and empty for anything else or any error.
  static platform::WebTaskPtr GetHtml(const std::string& link);
};
