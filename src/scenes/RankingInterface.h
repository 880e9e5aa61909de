#pragma once

namespace engine {
class GameObject;
}
class UIController;

// The leaderboard: its top-1 row, the scrolling list of the top 50, the player's own row, the
// share and close buttons.
void BuildRankingPanel(UIController& controller, engine::GameObject* popupLayer);
// The nickname editor with the player's capybara.
void BuildProfilePopup(UIController& controller, engine::GameObject* popupLayer);
