#include "engine/KeyValueStore.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include <sqlite3.h>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

constexpr int kBusyTimeoutMilliseconds = 2000;
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Why a store file could not be used. A file another process is holding is healthy and
// must not be moved aside.
struct OpenFailure {
  std::string reason;
  bool inUse = false;
};

struct OpenedFile {
  Connection db;
  Statement begin, commit, rollback, upsert, deleteOne, deleteAll;
  std::map<std::string, Value, std::less<>> values;
};

bool IsBusy(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

OpenFailure FailureOf(sqlite3* db, int code) {
  return OpenFailure{sqlite3_errmsg(db), IsBusy(code)};
}

std::optional<Statement> Prepare(sqlite3* db, const char* sql, OpenFailure& failure) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    failure = FailureOf(db, code);
    return std::nullopt;
  }
  return statement;
}

// Runs a statement without parameters to its end; the first row's first column is kept in
// firstText when given.
bool RunFixed(sqlite3* db, const char* sql, OpenFailure& failure, std::string* firstText = nullptr) {
  auto statement = Prepare(db, sql, failure);
  if (!statement) return false;
  bool firstRow = true;
  for (;;) {
    int code = sqlite3_step(statement->get());
    if (code == SQLITE_DONE) return true;
    if (code != SQLITE_ROW) {
      failure = FailureOf(db, code);
      return false;
    }
    if (firstRow && firstText != nullptr) {
      const unsigned char* text = sqlite3_column_text(statement->get(), 0);
      *firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    firstRow = false;
  }
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int length = sqlite3_column_bytes(statement, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 number = sqlite3_column_int64(statement, column);
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
      return Value(static_cast<int>(number));
    }
    case SQLITE_FLOAT:
      return Value(static_cast<float>(sqlite3_column_double(statement, column)));
    case SQLITE_TEXT:
      return Value(ColumnString(statement, column));
    default:
      return std::nullopt;
  }
}

bool LoadValues(OpenedFile& opened, const fs::path& file, OpenFailure& failure) {
  auto select = Prepare(opened.db.get(), kSelectAll, failure);
  if (!select) return false;
  int ignored = 0;
  for (;;) {
    int code = sqlite3_step(select->get());
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      failure = FailureOf(opened.db.get(), code);
      return false;
    }
    std::optional<Value> value = ColumnValue(select->get(), 1);
    if (value && sqlite3_column_type(select->get(), 0) == SQLITE_TEXT) {
      opened.values[ColumnString(select->get(), 0)] = std::move(*value);
    } else {
      ++ignored;
    }
  }
  if (ignored > 0) Log::Errorf("Key-value store {}: ignored {} stored values of an unknown kind", file.string(), ignored);
  return true;
}

bool PrepareWrites(OpenedFile& opened, OpenFailure& failure) {
  sqlite3* db = opened.db.get();
  auto begin = Prepare(db, "BEGIN IMMEDIATE", failure);
  auto commit = begin ? Prepare(db, "COMMIT", failure) : std::nullopt;
  auto rollback = commit ? Prepare(db, "ROLLBACK", failure) : std::nullopt;
  auto upsert = rollback ? Prepare(db, kUpsert, failure) : std::nullopt;
  auto deleteOne = upsert ? Prepare(db, kDeleteOne, failure) : std::nullopt;
  auto deleteAll = deleteOne ? Prepare(db, kDeleteAll, failure) : std::nullopt;
  if (!deleteAll) return false;
  opened.begin = std::move(*begin);
  opened.commit = std::move(*commit);
  opened.rollback = std::move(*rollback);
  opened.upsert = std::move(*upsert);
  opened.deleteOne = std::move(*deleteOne);
  opened.deleteAll = std::move(*deleteAll);
  return true;
}

// Only reads the file: a damaged file must be moved aside exactly as it was found.
bool CheckHealthy(sqlite3* db, OpenFailure& failure) {
  std::string verdict;
  if (!RunFixed(db, "PRAGMA integrity_check", failure, &verdict)) return false;
  if (verdict != "ok") {
    failure = OpenFailure{"integrity check: " + verdict};
    return false;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = OpenFailure{"it can only be read"};
    return false;
  }
  return true;
}

bool HasTable(sqlite3* db, bool& found, OpenFailure& failure) {
  std::string count;
  if (!RunFixed(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", failure, &count)) {
    return false;
  }
  found = count != "0";
  return true;
}

bool SwitchToWriteAheadLog(sqlite3* db, OpenFailure& failure) {
  // A clean close folds the log back into the file; that was held back while checking.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return RunFixed(db, "PRAGMA journal_mode = WAL", failure) && RunFixed(db, "PRAGMA synchronous = FULL", failure);
}

std::variant<OpenedFile, OpenFailure> OpenFile(const fs::path& file) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(file, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return OpenFailure{"it is not a regular file"};

  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  OpenedFile opened;
  opened.db.reset(raw);
  if (code != SQLITE_OK) return raw != nullptr ? FailureOf(raw, code) : OpenFailure{"out of memory"};
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
  // Closing must not fold a leftover log into a file that turns out to be damaged.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  OpenFailure failure;
  bool tableFound = false;
  if (!CheckHealthy(raw, failure) || !HasTable(raw, tableFound, failure)) return failure;
  // An existing table must take our statements before anything is written.
  if (tableFound && !PrepareWrites(opened, failure)) return failure;
  if (!SwitchToWriteAheadLog(raw, failure)) return failure;
  if (!tableFound && !(RunFixed(raw, kCreateTable, failure) && PrepareWrites(opened, failure))) return failure;
  if (!LoadValues(opened, file, failure)) return failure;
  return opened;
}

fs::path SideFile(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// Renames the file (and the journal files SQLite keeps beside it, so they travel with it
// and never meet the fresh store) to the first free "<file>.corrupt-<unix time>[-n]".
std::optional<fs::path> MoveAside(const fs::path& file, std::string& problem) {
  std::string base = file.string() + ".corrupt-" + std::to_string(WallClock::UnixSeconds());
  fs::path target(base);
  std::error_code error;
  for (int attempt = 1; fs::exists(fs::symlink_status(target, error)); ++attempt) {
    target = fs::path(base + "-" + std::to_string(attempt));
  }
  fs::rename(file, target, error);
  if (error) {
    problem = error.message();
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = SideFile(file, suffix);
    if (fs::exists(fs::symlink_status(side, error))) fs::rename(side, SideFile(target, suffix), error);
  }
  return target;
}

// Steps a write statement to its end and resets it, so no statement is left holding the
// file between saves.
bool Finish(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool WriteValue(sqlite3_stmt* upsert, const std::string& key, const Value& value) {
  BindText(upsert, 1, key);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 2, *number);
  } else if (const float* decimal = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert, 2, *decimal);
  } else {
    BindText(upsert, 2, std::get<std::string>(value));
  }
  return Finish(upsert);
}

bool DeleteValue(sqlite3_stmt* deleteOne, const std::string& key) {
  BindText(deleteOne, 1, key);
  return Finish(deleteOne);
}

class Store {
 public:
  enum class Mode { Closed, File, MemoryOnly };

  void Open(const fs::path& file) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    path_ = file;
    auto result = OpenFile(file);
    if (auto* opened = std::get_if<OpenedFile>(&result)) {
      Adopt(std::move(*opened));
      return;
    }
    Recover(file, std::get<OpenFailure>(result));
  }

  void Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
  }

  bool IsOpen() {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::File;
  }

  fs::path FilePath() {
    std::lock_guard lock(mutex_);
    return path_;
  }

  template <typename T>
  T Get(std::string_view key, T defaultValue) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
  }

  void Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found != values_.end() && found->second == value) return;
    std::string name(key);
    values_[name] = std::move(value);
    removed_.erase(name);
    changed_.insert(std::move(name));
  }

  bool Has(std::string_view key) {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
  }

  void Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    std::string name(key);
    changed_.erase(name);
    if (!clearAll_) removed_.insert(std::move(name));
  }

  void DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    changed_.clear();
    removed_.clear();
    clearAll_ = true;
  }

  bool Save() {
    std::lock_guard lock(mutex_);
    return SaveLocked();
  }

 private:
  void Adopt(OpenedFile opened) {
    values_ = std::move(opened.values);
    file_ = std::move(opened);
    mode_ = Mode::File;
  }

  void Recover(const fs::path& file, const OpenFailure& failure) {
    mode_ = Mode::MemoryOnly;
    if (failure.inUse) {
      Log::Errorf("Key-value store {} is in use ({}); keeping values in memory only", file.string(), failure.reason);
      return;
    }
    std::string problem;
    std::optional<fs::path> movedTo = MoveAside(file, problem);
    if (!movedTo) {
      Log::Errorf("Key-value store {} could not be used ({}) nor moved aside ({}); keeping values in memory only",
                  file.string(), failure.reason, problem);
      return;
    }
    auto fresh = OpenFile(file);
    if (auto* opened = std::get_if<OpenedFile>(&fresh)) {
      Adopt(std::move(*opened));
      Log::Errorf("Key-value store {} could not be used ({}); moved it to {} and started a fresh store", file.string(),
                  failure.reason, movedTo->string());
      return;
    }
    Log::Errorf("Key-value store {} could not be used ({}); moved it to {}, but a fresh store could not be made ({}); "
                "keeping values in memory only",
                file.string(), failure.reason, movedTo->string(), std::get<OpenFailure>(fresh).reason);
  }

  void CloseLocked() {
    if (mode_ == Mode::File) SaveLocked();
    file_.reset();
    values_.clear();
    ForgetChanges();
    mode_ = Mode::Closed;
    path_.clear();
  }

  bool HasChanges() const { return clearAll_ || !changed_.empty() || !removed_.empty(); }

  void ForgetChanges() {
    changed_.clear();
    removed_.clear();
    clearAll_ = false;
  }

  bool SaveLocked() {
    if (!HasChanges()) return true;
    if (mode_ == Mode::Closed) {
      Log::Error("Key-value store is not open; the changes were not saved");
      return false;
    }
    if (mode_ == Mode::MemoryOnly) {
      Log::Debug("Key-value store keeps values in memory only; nothing written");
      return false;
    }
    if (!WriteChanges()) {
      Log::Errorf("Key-value store {} could not be saved: {}", path_.string(), sqlite3_errmsg(file_->db.get()));
      Finish(file_->rollback.get());
      return false;
    }
    ForgetChanges();
    return true;
  }

  bool WriteChanges() {
    OpenedFile& file = *file_;
    if (!Finish(file.begin.get())) return false;
    if (clearAll_ && !Finish(file.deleteAll.get())) return false;
    for (const std::string& key : removed_) {
      if (!DeleteValue(file.deleteOne.get(), key)) return false;
    }
    for (const std::string& key : changed_) {
      if (!WriteValue(file.upsert.get(), key, values_.at(key))) return false;
    }
    return Finish(file.commit.get());
  }

  std::mutex mutex_;
  Mode mode_ = Mode::Closed;
  fs::path path_;
  std::optional<OpenedFile> file_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string> changed_;
  std::set<std::string> removed_;
  bool clearAll_ = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& file) { TheStore().Open(file); }

void KeyValueStore::OpenInDataFolder() { Open(DataFolder::Path() / kFileName); }

void KeyValueStore::Close() { TheStore().Close(); }

bool KeyValueStore::IsOpen() { return TheStore().IsOpen(); }

std::filesystem::path KeyValueStore::FilePath() { return TheStore().FilePath(); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  return TheStore().Get<std::string>(key, std::string(defaultValue));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  TheStore().Set(key, Value(std::string(value)));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) { return TheStore().Get<int>(key, defaultValue); }

void KeyValueStore::SetInt(std::string_view key, int value) { TheStore().Set(key, Value(value)); }

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  return TheStore().Get<float>(key, defaultValue);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Errorf("Key-value store refused to keep NaN under \"{}\"", key);
    return;
  }
  TheStore().Set(key, Value(value));
}

bool KeyValueStore::HasKey(std::string_view key) { return TheStore().Has(key); }

void KeyValueStore::DeleteKey(std::string_view key) { TheStore().Delete(key); }

void KeyValueStore::DeleteAll() { TheStore().DeleteAll(); }

bool KeyValueStore::Save() { return TheStore().Save(); }

}  // namespace engine
