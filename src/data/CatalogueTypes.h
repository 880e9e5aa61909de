#pragma once

#include <string>
#include <vector>

#include "data/ItemTypes.h"

// One item of the shop catalogue, or one daily gift.
struct ItemData {
  int id = 0;
  std::string name;
  ItemType type = ItemType::None;
  ItemUnlockType unlocktype = ItemUnlockType::None;
  int count = 0;
  std::string displayname;
  int day = 0;
};

// One step of the store's price ladder.
struct ShopData {
  int price = 0;
  int ad = 0;
};

struct WindRewardData {
  int level = 0;
  int gold = 0;
};

// One level of a challenge mode: per piece its code, side, slide time and start delay.
struct ChallengeData {
  int id = 0;
  std::vector<int> blocks;
  std::vector<int> startSide;
  std::vector<float> slideTime;
  std::vector<float> startTime;
};
