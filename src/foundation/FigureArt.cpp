/*
 * Scales, lightens and fades colours for the figure drawings, and turns a skin name into a
 * repeatable number.
 */
#include "foundation/FigureArt.h"

namespace figure_art {

using engine::Color;
using engine::Lerp;

Color Darker(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }
Color Lighter(Color color, float amount) { return Lerp(color, Color{1.0f, 1.0f, 1.0f, color.a}, amount); }
Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

int SkinNumber(std::string_view skin) {
  std::size_t digits = skin.size();
  while (digits > 0 && skin[digits - 1] >= '0' && skin[digits - 1] <= '9') --digits;
  // At most six trailing digits are read, so the number stays within 999999 and cannot overflow; a
  // longer run, or none, falls through to the hash.
  if (digits < skin.size() && skin.size() - digits <= 6) {
    int number = 0;
    for (char digit : skin.substr(digits)) number = number * 10 + (digit - '0');
    return number;
  }
  std::uint32_t hash = 2166136261u;
  for (char character : skin) hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
  // Lands in 1..997, so a hashed name never gives 0.
  return static_cast<int>(hash % 997u) + 1;
}

}  // namespace figure_art
