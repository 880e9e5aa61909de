/*
 * Turns the JSON text of each catalogue into a list of records. ParseArray does the shared work,
 * handing each array element to a reader that VisitFields leads through the record's members. Text
 * that cannot be read as such records fails as a whole, with an error and no entries. Event goals
 * and challenge levels that parse but cannot be used are dropped one by one afterwards, each with
 * a log line, and leave the error unset.
 */
#include "data/Catalogues.h"

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "data/RecordFields.h"
#include "engine/Log.h"

// These overloads stand outside the unnamed namespace, beside their record types, so that
// ParseArray finds them through the type of its argument. Members are passed by reference, which
// lets the visitor fill them in.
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
  // The false turns exceptions off: bad text comes back as a discarded value, which the next check
  // catches.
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
      // Elements before the bad one were already added, so they are cleared to keep a failed
      // catalogue from looking partly loaded.
      result.entries.clear();
      return result;
    }
    T entry{};
    jsonfields::Reader reader{&parsed[index], &problems, fmt::format("[{}]", index)};
    VisitFields(entry, reader);
    // The list is shared by all elements but tested after each, so the first problem found ends
    // the parse and is the one reported.
    if (!problems.empty()) {
      result.error = CatalogueError{resource, problems.front()};
      result.entries.clear();
      return result;
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}

// The event screen lists score goals only, and a goal pays its first reward number: a goal
// of another type or with no reward is left out, with one line naming it.
template <typename Goal>
CatalogueResult<Goal> ParseEventCatalogue(const std::string& resource, const std::string& text) {
  CatalogueResult<Goal> result = ParseArray<Goal>(resource, text);
  // The test runs once for each goal, so a skipped goal is logged once; one with both faults is
  // logged for its type only. After a failed parse there are no entries, and the error passes
  // through unchanged.
  std::erase_if(result.entries, [&resource](const Goal& goal) {
    bool known = goal.type == EventType::TotalScore || goal.type == EventType::HighScore;
    if (!known) {
      engine::Log::Errorf("{}: event task {} has unknown type {}; skipped", resource, goal.id,
                          static_cast<int>(goal.type));
    } else if (goal.reward.empty()) {
      engine::Log::Errorf("{}: event task {} has no reward; skipped", resource, goal.id);
    }
    return !known || goal.reward.empty();
  });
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
  return ParseEventCatalogue<HalloweenEventData>(resource, text);
}

CatalogueResult<ChristmasEventData> ParseChristmasCatalogue(const std::string& resource, const std::string& text) {
  return ParseEventCatalogue<ChristmasEventData>(resource, text);
}

namespace {

// Why a level cannot be played as written, or empty when it can.
std::string ChallengeLevelProblem(const ChallengeData& level) {
  // blocks sets the number of pieces: with three codes the other lists need three values each.
  // This has to be checked before the loop, which indexes all but startSide by that number. A
  // level with no pieces passes.
  std::size_t pieces = level.blocks.size();
  if (level.startSide.size() != pieces || level.slideTime.size() != pieces || level.startTime.size() != pieces) {
    return "has per-piece lists of different lengths";
  }
  for (std::size_t i = 0; i < pieces; ++i) {
    if (level.blocks[i] < 0) return fmt::format("has an unknown piece code {} at piece {}", level.blocks[i], i);
    // Written as "not at least 0" so that a NaN is refused too; a plain "less than 0" would let it
    // through.
    if (!(level.slideTime[i] >= 0.0f) || !(level.startTime[i] >= 0.0f)) {
      return fmt::format("has a negative time at piece {}", i);
    }
  }
  return {};
}

}  // namespace

// A level that cannot be played is left out with one error line; the mode keeps the rest.
CatalogueResult<ChallengeData> ParseChallengeCatalogue(const std::string& resource, const std::string& text) {
  CatalogueResult<ChallengeData> result = ParseArray<ChallengeData>(resource, text);
  std::vector<ChallengeData> playable;
  for (ChallengeData& level : result.entries) {
    std::string problem = ChallengeLevelProblem(level);
    if (problem.empty()) {
      // The level is moved only on this branch, because the other one still reads its id for the
      // log line.
      playable.push_back(std::move(level));
    } else {
      engine::Log::Errorf("Catalogue {}: level {} {}; it is left out", resource, level.id, problem);
    }
  }
  // Replaces the old list, whose playable levels have been moved from; the remaining levels keep
  // their order.
  result.entries = std::move(playable);
  return result;
}
