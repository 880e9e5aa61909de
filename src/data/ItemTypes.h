#pragma once

// What a catalogue item is.
enum class ItemType { None = 0, PlayerSkin = 1, TofuSkin = 2, AccessorySkin = 3, Theme = 4, Item = 5 };

// How a catalogue item is obtained. Value 6 has no name: such items are owned from the start.
enum class ItemUnlockType {
  None = 0,
  HighestScore = 1,
  TotalScore = 2,
  DailyLogin = 3,
  Collect = 4,
  Shop = 5,
  OwnedFromStart = 6,
  PetBox = 7,
  Hotel = 8,
  Challenge = 9,
  Event = 10,
};

enum class EventType { TotalScore = 0, HighScore = 1 };

enum class RewardType { Coin = 0, CatSkin = 1, TofuSkin = 2, Everything = 3 };
