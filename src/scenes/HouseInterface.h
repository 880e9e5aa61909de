#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The capybara house: its floors in a scroll view, the rent controls and the way back on
// the house layer, its popups, the furniture sheet and the outfit editor, the currency
// counters on a layer of their own (the ice-cream counter also slides in during runs),
// and the hooks by which the home screen and the run reach the house.
void BuildHouse(UIController& controller, engine::GameObject* houseLayer);
