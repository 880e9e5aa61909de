#pragma once

// Hands the engine the drawing of every kind of the game's figures ("capybara", "tofu",
// "accessory", "tool", "shield", "balloon", "coin", "machine", "hand"). Called once at the
// start, before any scene is built; calling it again changes nothing.
void RegisterFigureDrawings();
