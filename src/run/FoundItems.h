#pragma once

#include <vector>

#include "data/CatalogueTypes.h"

class DataManager;

// The items a run can find: collectible ones the player does not own yet.
std::vector<ItemData> EligibleFoundItems(const DataManager& data);
