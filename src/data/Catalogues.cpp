#include "data/Catalogues.h"

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "data/RecordFields.h"

template <typename Visitor>
void VisitFields(ItemData& item, Visitor& visit) {
  visit("id", item.id);
  visit("name", item.name);
  visit("type", item.type);
  visit("unlocktype", item.unlocktype);
  visit("count", item.count);
  visit("displayname", item.displayname);
  visit("day", item.day);
}

template <typename Visitor>
void VisitFields(ShopData& step, Visitor& visit) {
  visit("price", step.price);
  visit("ad", step.ad);
}

template <typename Visitor>
void VisitFields(WindRewardData& reward, Visitor& visit) {
  visit("level", reward.level);
  visit("gold", reward.gold);
}

template <typename Visitor>
void VisitFields(ChallengeData& level, Visitor& visit) {
  visit("id", level.id);
  visit("blocks", level.blocks);
  visit("startSide", level.startSide);
  visit("slideTime", level.slideTime);
  visit("startTime", level.startTime);
}

namespace {

template <typename T>
CatalogueResult<T> ParseArray(const std::string& resource, const std::string& text) {
  CatalogueResult<T> result;
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    result.error = CatalogueError{resource, "is not valid JSON"};
    return result;
  }
  if (!parsed.is_array()) {
    result.error = CatalogueError{resource, "is not a JSON array"};
    return result;
  }
  std::vector<std::string> problems;
  for (std::size_t index = 0; index < parsed.size(); ++index) {
    if (!parsed[index].is_object()) {
      result.error = CatalogueError{resource, fmt::format("element {} is not an object", index)};
      result.entries.clear();
      return result;
    }
    T entry{};
    jsonfields::Reader reader{&parsed[index], &problems, fmt::format("[{}]", index)};
    VisitFields(entry, reader);
    if (!problems.empty()) {
      result.error = CatalogueError{resource, problems.front()};
      result.entries.clear();
      return result;
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}

}  // namespace

CatalogueResult<ItemData> ParseItemCatalogue(const std::string& resource, const std::string& text) {
  return ParseArray<ItemData>(resource, text);
}

CatalogueResult<ShopData> ParseShopCatalogue(const std::string& resource, const std::string& text) {
  return ParseArray<ShopData>(resource, text);
}

CatalogueResult<WindRewardData> ParseWinRewardCatalogue(const std::string& resource, const std::string& text) {
  return ParseArray<WindRewardData>(resource, text);
}

CatalogueResult<HalloweenEventData> ParseHalloweenCatalogue(const std::string& resource, const std::string& text) {
  return ParseArray<HalloweenEventData>(resource, text);
}

CatalogueResult<ChristmasEventData> ParseChristmasCatalogue(const std::string& resource, const std::string& text) {
  return ParseArray<ChristmasEventData>(resource, text);
}

CatalogueResult<ChallengeData> ParseChallengeCatalogue(const std::string& resource, const std::string& text) {
  CatalogueResult<ChallengeData> result = ParseArray<ChallengeData>(resource, text);
  for (const ChallengeData& level : result.entries) {
    std::size_t pieces = level.blocks.size();
    if (level.startSide.size() != pieces || level.slideTime.size() != pieces || level.startTime.size() != pieces) {
      result.error =
          CatalogueError{resource, fmt::format("level {} has per-piece lists of different lengths", level.id)};
      result.entries.clear();
      break;
    }
  }
  return result;
}
