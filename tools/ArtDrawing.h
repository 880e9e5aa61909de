#pragma once

// The pictures the game loads, drawn from a catalogue entry's name, type and display name.
// Every choice comes from the name (its fixed hash, or the number it ends with) and the display
// name, so an entry always gets the same picture and a new entry gets one of its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "Canvas.h"
#include "NameHash.h"

namespace art {

// Item types as the catalogues number them; gifts of gold carry type 0.
enum class ItemKind { Gold = 0, CapybaraSkin = 1, BlockSkin = 2, Accessory = 3, Theme = 4, Tool = 5 };

struct ItemArt {
  std::string name;
  int type = 0;
  std::string displayName;
};

inline constexpr int kIconSize = 256;
// A theme background fills the view's width (540 pixels on a 540 x 960 window, 75 pixels a
// world unit). Its bottom is a scene one view tall; the sky above is what the run scrolls
// through, a fifth of a 0.7-unit block step (10.5 pixels) per point, so the background reaches
// its top at 320 points, just past the last colour tier at 300.
inline constexpr int kThemeWidth = 540;
inline constexpr int kThemeSceneHeight = 960;
inline constexpr int kThemeScrollPoints = 320;
inline constexpr int kThemeHeight = kThemeSceneHeight + kThemeScrollPoints * 21 / 2;
inline constexpr int kFountainWidth = 256;
inline constexpr int kFountainHeight = 384;
inline constexpr int kFlagWidth = 96;
inline constexpr int kFlagHeight = 64;
inline constexpr int kAppIconSize = 64;

Canvas DrawItemIcon(const ItemArt& item);
Canvas DrawThemeBackground(const ItemArt& theme);
Canvas DrawFountain(const ItemArt& theme);
// Grey with a question mark: for players whose country is not known.
Canvas DrawUnknownFlag();
Canvas DrawFurnitureIcon(int id);
Canvas DrawAppIcon();

}  // namespace art
