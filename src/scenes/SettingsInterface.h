#pragma once

namespace engine {
class GameObject;
}
class AgePanel;
class RateUsPopup;
class SettingPopup;
class SharePopup;

// The small popups of the "Gameplay" scene's popup layer: the settings switches, the rating
// prompt, the share card and the age gate. Each is built hidden over its own dim.
SettingPopup* BuildSettingPopup(engine::GameObject* popupLayer);
RateUsPopup* BuildRateUsPopup(engine::GameObject* popupLayer);
SharePopup* BuildSharePopup(engine::GameObject* popupLayer);
// The gate covers the whole screen; the layers it hides while up are set by the caller.
AgePanel* BuildAgePanel(engine::GameObject* popupLayer);
