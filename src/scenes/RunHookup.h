#pragma once

class UIController;

// Connects the screens' run hooks to this scene's run controller and capybara, which the
// screens cannot name: the start button, the mode switch and the pre-run boosts.
void ConnectScreensToRun(UIController& ui);
