/*
 * Compares each listed name with the wanted one and keeps the first match; an empty wanted name
 * gathers field names instead.
 */
#include "engine/Inspector.h"

namespace engine {

bool Inspector::Wants(std::string_view name) {
  if (wanted_.empty()) {
    names_.emplace_back(name);
    return false;
  }
  return !found() && name == wanted_;
}

void Inspector::Operation(std::string_view name, std::function<void()> operation) {
  if (!wanted_.empty() && !operation_ && name == wanted_) operation_ = std::move(operation);
}

}  // namespace engine
