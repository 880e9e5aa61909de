#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A stored record the game could not read is kept in a file beside the store before
// anything overwrites it: "<key>.unreadable-<unix time>[-n].txt", never replacing an
// earlier copy, even from a launch in the same second (or with the clock pinned). The
// copy's path, or nullopt when it could not be written.
std::optional<std::filesystem::path> KeepRecordText(std::string_view key, const std::string& text);
