#pragma once

// The interface of the "Gameplay" scene: the main screen layer with the home screen and the
// top bar, the house layer, every popup over its own dim, the tutorial overlay and the
// transition cover, all wired into the scene's UIController. Call it at the end of the
// scene's build, after the run's canvas (which holds the UIController) exists.
void BuildGameplayInterface();
