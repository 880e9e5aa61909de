#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Math.h"

// What the game's figure drawings share: their colours and how a skin name gives a number.
namespace figure_art {

constexpr float kTau = 6.28318530718f;

constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

engine::Color Darker(engine::Color color, float factor);
engine::Color Lighter(engine::Color color, float amount);
// Multiplies the colour's own alpha.
engine::Color WithAlpha(engine::Color color, float alpha);

constexpr engine::Color kInk = Hex(0x2b1d16);
constexpr engine::Color kWhite = Hex(0xffffff);
constexpr engine::Color kBlush = Hex(0xff8fa3, 0.7f);

// A number for a skin name: its trailing digits ("cat_12" → 12), else a hash.
int SkinNumber(std::string_view skin);

}  // namespace figure_art
