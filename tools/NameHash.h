#pragma once

#include <cstdint>
#include <string_view>

// A stable number for a name (FNV-1a), the same on every machine and in every build, so
// that what the generators derive from a name never changes between builds.
inline std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}
