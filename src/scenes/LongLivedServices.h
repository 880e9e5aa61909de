#pragma once

// Creates the services that live from the boot on and survive scene loads (the player data,
// sound, online services, ads and the connectivity check), each unless it already exists.
// Call it from a scene builder: the boot scene makes them, and a scene started directly
// makes them as the boot would have.
void EnsureLongLivedServices();
