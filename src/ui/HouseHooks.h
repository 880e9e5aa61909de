#pragma once

#include <functional>

namespace engine {
class GameObject;
}

// What the screens and the run ask of the capybara house. The house sits above both, so the
// scene builder connects these to the house's controllers; a scene without a house leaves
// them empty and the callers do without.
struct HouseHooks {
  // The home screen opened the house (true), or the house was left (false).
  std::function<void(bool shown)> setShowingHouse;
  // An ice-cream block landed: one ice cream flies from it to the counter.
  std::function<void(engine::GameObject* from)> iceCreamGained;
  // The player's collection changed over the open house: the outfit editor refreshes.
  std::function<void()> refreshOutfits;
};
