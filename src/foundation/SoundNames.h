#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The game's sound cues: the role each sound plays and the clip name it is stored under in
// the built-in sound folder. The asset generator writes one clip per name; the sound
// controller and the asset test read the same table.
namespace sound_names {

struct ClipRole {
  std::string_view field;
  std::string_view clip;
};

inline constexpr std::array kClipRoles = {
    ClipRole{"GET_GOLD", "8_GoldGet"},
    ClipRole{"CELEBREATE", "9_Celebrate"},
    ClipRole{"BTN_TAP", "10_ButtonTap"},
    ClipRole{"START_GAME", "11_GameStart"},
    ClipRole{"BIRD_FLY_AWAY", "Bird_flying_away_SFX"},
    ClipRole{"CAR_MUSIC", "Car"},
    ClipRole{"DETECT_NOTHING", "se_n_question"},
    ClipRole{"SCAN", "Scan_SFX"},
    ClipRole{"WIN", "CapySongNormal"},
    ClipRole{"LOSE", "Lose_SFX"},
    ClipRole{"SLOW", "se_honey_a"},
    ClipRole{"SLICE_SFX", "se_Slip_a"},
    ClipRole{"CLAIM_COIN", "se_reji"},
    ClipRole{"SPEED_UP", "speed_up"},
    ClipRole{"RUN", "se_n_run_a"},
    ClipRole{"MENU", "BGM"},
    ClipRole{"GAMEPLAY", "CapySongNormal"},
    ClipRole{"PLAYER_DEAD", "Doggo catch"},
    ClipRole{"CLAIM_CASE", "unlock"},
    ClipRole{"UNLOCK_CASE", "UnlockVali"},
    ClipRole{"FILL_BAR", "Filled_Bar"},
    ClipRole{"GET_ITEM", "Get_item"},
    ClipRole{"BOSS_LOSE", "catcring"},
    ClipRole{"DROP_BIN", "FallWoodenBox"},
    ClipRole{"CLICK_OBJECT_BTN", "se_switch"},
    ClipRole{"PLAYER_RUN", "CapySongNormal"},
    ClipRole{"SHOW_HIDDEN_OBJECT", "Meow Sound"},
    ClipRole{"JUMP", "Cat_Jump2"},
    ClipRole{"BOUNCE_PERFECT", "2_TofuBound"},
    ClipRole{"BOUNCE_NORMAL", "2_TofuBound2"},
    ClipRole{"HIT", "4_GirlHit"},
    ClipRole{"BOUNCE_SHAKY", "5_GirlLand"},
    ClipRole{"MULTI_COIN", "Colect many coin"},
    ClipRole{"COMBO_1", "combo_01"},
    ClipRole{"COMBO_2", "combo_02"},
    ClipRole{"COMBO_3", "combo_03"},
    ClipRole{"COMBO_4", "combo_04"},
    ClipRole{"COMBO_5", "combo_05"},
    ClipRole{"COMBO_6", "combo_06"},
    ClipRole{"COMBO_7", "combo_07"},
    ClipRole{"COMBO_8", "combo_08"},
    ClipRole{"COMBO_9", "combo_09"},
    ClipRole{"COMBO_10", "combo_10"},
    ClipRole{"COMBO_11", "combo_11"},
    ClipRole{"COMBO_12", "combo_12"},
    ClipRole{"CRY", "catcring"},
    ClipRole{"BUFF", "se_03_power_up"},
    ClipRole{"CHANGE_SKIN", "sfx_changing"},
};

inline constexpr int kComboCount = 12;

// Music clips are long loops rather than short cues.
inline constexpr std::array<std::string_view, 3> kMusicClips = {"BGM", "CapySongNormal", "Car"};

// "combo_01" ... "combo_12": the combo bonus builds these names from its count.
inline std::string ComboClipName(int combo) {
  char text[16];
  std::snprintf(text, sizeof text, "combo_%02d", combo);
  return text;
}

inline bool IsMusic(std::string_view clip) {
  for (std::string_view music : kMusicClips) {
    if (music == clip) return true;
  }
  return false;
}

// Every distinct clip name, in table order.
inline std::vector<std::string> AllClipNames() {
  std::vector<std::string> names;
  for (const ClipRole& role : kClipRoles) {
    std::string clip(role.clip);
    bool seen = false;
    for (const std::string& name : names) seen = seen || name == clip;
    if (!seen) names.push_back(std::move(clip));
  }
  return names;
}

}  // namespace sound_names
