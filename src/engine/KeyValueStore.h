#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's settings store: string, whole-number and decimal values by key. Values live
// in memory; Save writes every change since the last save to a SQLite file in one
// transaction, so a save is either on disk whole or not at all. Close saves too; only a
// process that dies without saving loses its changes.
//
// Only a damaged store file (SQLite finds it corrupt or not a database) is moved aside
// (renamed to "<file>.corrupt-<unix time>", never deleted), reported with one error line,
// and a fresh store is started in its place. A healthy file that cannot be written (a full
// disk, missing rights) stays where it is: its values are read if they can be, the fault
// is one "cannot save: ..." error line, and every Save tries again until one succeeds. A
// file whose values cannot be read at all is never written over; the values are then kept
// in memory only.
//
// Values stored as bytes (a BLOB) by another writer read as strings.
class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // Opens (or creates) the store file at file; an open store is closed first.
  static void Open(const std::filesystem::path& file);
  // Opens kFileName in the user's data folder.
  static void OpenInDataFolder();
  static void Close();
  // True while values are backed by a file open for writing.
  static bool IsOpen();
  static std::filesystem::path FilePath();

  // A key that holds a value of another kind reads as the default.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // A NaN cannot be stored and is refused with an error line.
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the changes since the last save. False when they could not be written; they
  // stay pending and the next Save tries again (after reopening a file that could not be
  // written before).
  static bool Save();
};

}  // namespace engine
