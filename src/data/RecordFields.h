/*
 * Lists the JSON names and fields of the record types that are kept inside other stored records. A
 * visitor is handed each name with its field, in stored order, through the VisitFields overload
 * chosen by the type, and the event task types all end in one shared list.
 */
#pragma once

// The stored member order of the records that the player record and the catalogues share.
#include "data/PlayerData.h"

template <typename Visitor>
inline void VisitFields(SaveDataItem& item, Visitor& visit) {
  visit("id", item.id);
  visit("name", item.name);
  visit("displayName", item.displayName);
  visit("status", item.status);
  visit("type", item.type);
  visit("unlockType", item.unlockType);
}

// An event task is stored the same way whether its reward is one number or a list.
template <typename Task, typename Visitor>
inline void VisitEventTask(Task& task, Visitor& visit) {
  visit("id", task.id);
  visit("value", task.value);
  visit("type", task.type);
  visit("rewardType", task.rewardType);
  visit("reward", task.reward);
}

// EventData does not derive from BaseEventData, so it needs an overload of its own to reach the
// shared list.
template <typename Visitor>
inline void VisitFields(EventData& task, Visitor& visit) {
  VisitEventTask(task, visit);
}

template <typename Visitor>
inline void VisitFields(BaseEventData& task, Visitor& visit) {
  VisitEventTask(task, visit);
}

template <typename Visitor>
inline void VisitFields(HalloweenEventData& task, Visitor& visit) {
  // The cast picks the base overload; without it this call would choose itself again and recurse
  // without end.
  VisitFields(static_cast<BaseEventData&>(task), visit);
}

template <typename Visitor>
inline void VisitFields(ChristmasEventData& task, Visitor& visit) {
  VisitFields(static_cast<BaseEventData&>(task), visit);
}

template <typename Visitor>
inline void VisitFields(PlayerEventData& counter, Visitor& visit) {
  visit("type", counter.type);
  visit("value", counter.value);
}

template <typename Visitor>
inline void VisitFields(RankingUser& user, Visitor& visit) {
  visit("uid", user.uid);
  visit("displayName", user.displayName);
  visit("avatarId", user.avatarId);
  visit("accId", user.accId);
  visit("toolId", user.toolId);
  visit("score", user.score);
  visit("rank", user.rank);
  visit("country", user.country);
}
