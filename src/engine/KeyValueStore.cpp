#include "engine/KeyValueStore.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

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

// Why a store file could not be used. Only a damaged file is moved aside: a file another
// process holds, or one that a full disk or missing permissions keep from being written,
// is healthy and must stay where it is.
enum class FailureKind { Damaged, InUse, Unwritable };

struct OpenFailure {
  std::string reason;
  FailureKind kind = FailureKind::Unwritable;
  int code = SQLITE_OK;
};

struct OpenedFile {
  Connection db;
  Statement begin, commit, rollback, upsert, deleteOne, deleteAll;
  Values values;
};

// SQLite's messages can span lines (the integrity check's do); a log line must not.
std::string OneLine(std::string text) {
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += "; ";
    } else {
      line += c;
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
  return line;
}

FailureKind KindOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return FailureKind::InUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return FailureKind::Damaged;
    default:
      return FailureKind::Unwritable;
  }
}

// SQLite's error number can be a leftover of a fallback it tried (a read-only open of a
// missing journal, say), so the state of the file system itself names the fault where it
// can: little room left, mounted read-only, or no right to write.
std::optional<std::string> FileSystemFault(const fs::path& file) {
  constexpr unsigned long long kLowSpaceBytes = 64 * 1024;
  if (file.empty()) return std::nullopt;
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) == 0) {
    if ((disk.f_flag & ST_RDONLY) != 0) return "read-only file system";
    if (static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kLowSpaceBytes) return "disk full";
  }
  if (::access(folder.c_str(), W_OK) != 0 && errno == EACCES) return "permission denied";
  if (::access(file.c_str(), R_OK | W_OK) != 0 && errno == EACCES) return "permission denied";
  return std::nullopt;
}

fs::path FileOf(sqlite3* db) {
  const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
  return name != nullptr ? fs::path(name) : fs::path();
}

// What a player or a person at the machine can act on: a full disk and missing rights are
// named plainly, anything else in SQLite's words.
std::string Describe(sqlite3* db, int code, const fs::path& file) {
  int primary = code & 0xff;
  if (primary == SQLITE_FULL) return "disk full";
  bool fromTheFileSystem =
      primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
  if (fromTheFileSystem) {
    if (std::optional<std::string> fault = FileSystemFault(file.empty() ? FileOf(db) : file)) return *fault;
  }
  int systemError = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ? sqlite3_system_errno(db) : 0;
  if (systemError == ENOSPC || systemError == EDQUOT) return "disk full";
  if (systemError == EROFS) return "read-only file system";
  if (primary == SQLITE_PERM || systemError == EACCES || systemError == EPERM) return "permission denied";
  if (primary == SQLITE_READONLY) return "the file can only be read";
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (systemError != 0) text += std::string(" (") + std::strerror(systemError) + ")";
  return OneLine(text);
}

OpenFailure FailureOf(sqlite3* db, int code, const fs::path& file = {}) {
  return OpenFailure{Describe(db, code, file), KindOf(code), code};
}

// A table "prefs" that our statements do not fit was made by something else: the file is
// not a store of ours.
OpenFailure ForeignTable(OpenFailure failure) {
  if ((failure.code & 0xff) == SQLITE_ERROR) {
    failure.kind = FailureKind::Damaged;
    failure.reason = "it holds a table prefs of another kind (" + failure.reason + ")";
  }
  return failure;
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
    case SQLITE_BLOB: {
      // Bytes stored by another writer are still the key's value; the reader decides
      // whether it can use them.
      const void* bytes = sqlite3_column_blob(statement, column);
      int length = sqlite3_column_bytes(statement, column);
      if (bytes == nullptr) return Value(std::string());
      return Value(std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)));
    }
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
  if (ignored > 0)
    Log::Errorf("Key-value store {}: ignored {} stored values of an unknown kind", file.string(), ignored);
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
    failure = OpenFailure{OneLine("integrity check: " + verdict), FailureKind::Damaged};
    return false;
  }
  return true;
}

bool CheckWritable(sqlite3* db, OpenFailure& failure) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = OpenFailure{"the file can only be read", FailureKind::Unwritable};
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

std::variant<OpenedFile, OpenFailure> Connect(const fs::path& file) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(file, error);
  // Not the store at all, so nothing of the player's is lost by moving it aside.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return OpenFailure{"it is not a regular file", FailureKind::Damaged};
  }

  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  OpenedFile opened;
  opened.db.reset(raw);
  if (raw != nullptr) sqlite3_extended_result_codes(raw, 1);
  if (code != SQLITE_OK) return raw != nullptr ? FailureOf(raw, code, file) : OpenFailure{"out of memory"};
  return opened;
}

std::variant<OpenedFile, OpenFailure> OpenFile(const fs::path& file) {
  auto connection = Connect(file);
  if (auto* failure = std::get_if<OpenFailure>(&connection)) return *failure;
  OpenedFile opened = std::move(std::get<OpenedFile>(connection));
  sqlite3* raw = opened.db.get();
  sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
  // Closing must not fold a leftover log into a file that turns out to be damaged.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  OpenFailure failure;
  bool tableFound = false;
  if (!CheckHealthy(raw, failure) || !CheckWritable(raw, failure) || !HasTable(raw, tableFound, failure)) {
    return failure;
  }
  // An existing table must take our statements before anything is written.
  if (tableFound && !PrepareWrites(opened, failure)) return ForeignTable(failure);
  if (!SwitchToWriteAheadLog(raw, failure)) return failure;
  if (!tableFound && !(RunFixed(raw, kCreateTable, failure) && PrepareWrites(opened, failure))) return failure;
  if (!LoadValues(opened, file, failure)) return failure;
  return opened;
}

// "file:" URI of a path, for the read-only ways of opening below.
std::string UriOf(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// The values of a store that cannot be written now. A full disk cannot even hold the
// shared-memory file a reader of a write-ahead log needs, so the last way reads the file
// as it lies on disk (a clean close has folded the log into it).
std::variant<Values, OpenFailure> ReadValuesOnly(const fs::path& file) {
  OpenFailure failure{"it cannot be read"};
  for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2((UriOf(file) + options).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    OpenedFile opened;
    opened.db.reset(raw);
    if (raw == nullptr) return OpenFailure{"out of memory"};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    bool tableFound = false;
    if (code != SQLITE_OK) {
      failure = FailureOf(raw, code, file);
    } else if (CheckHealthy(raw, failure) && HasTable(raw, tableFound, failure) &&
               (!tableFound || LoadValues(opened, file, failure))) {
      return std::move(opened.values);
    }
    if (failure.kind == FailureKind::Damaged) return failure;
  }
  return failure;
}

fs::path SideFile(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// Moves the file aside (DataFolder::MoveAside) with the journal files SQLite keeps beside
// it, so they travel with it and never meet the fresh store.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& problem) {
  std::optional<fs::path> target = DataFolder::MoveAside(file, &problem);
  if (!target) return std::nullopt;
  std::error_code error;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = SideFile(file, suffix);
    if (fs::exists(fs::symlink_status(side, error))) fs::rename(side, SideFile(*target, suffix), error);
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
  // File: open for reading and writing. Waiting: the file cannot be written now (a full
  // disk, missing rights); the values read from it are kept and every save tries to open
  // it again. MemoryOnly: the file's values could not be read (or another process holds
  // it), so nothing is ever written over it.
  enum class Mode { Closed, File, Waiting, MemoryOnly };

  void Open(const fs::path& file) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    path_ = file;
    auto result = OpenFile(file);
    if (auto* opened = std::get_if<OpenedFile>(&result)) {
      Adopt(std::move(*opened));
      return;
    }
    Recover(std::get<OpenFailure>(result));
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

  void Recover(const OpenFailure& failure) {
    switch (failure.kind) {
      case FailureKind::Damaged:
        return MoveAsideAndStartAfresh(failure);
      case FailureKind::InUse:
        mode_ = Mode::MemoryOnly;
        Log::Errorf("Key-value store {} is in use ({}); keeping values in memory only", path_.string(), failure.reason);
        return;
      case FailureKind::Unwritable:
        return KeepInPlace(failure);
    }
  }

  void MoveAsideAndStartAfresh(const OpenFailure& failure) {
    mode_ = Mode::MemoryOnly;
    std::string problem;
    std::optional<fs::path> movedTo = MoveAside(path_, problem);
    if (!movedTo) {
      Log::Errorf("Key-value store {} could not be used ({}) nor moved aside ({}); keeping values in memory only",
                  path_.string(), failure.reason, problem);
      return;
    }
    // The damaged values are gone from this store; a fresh one has nothing to lose, so
    // saving waits for the file to become writable whatever stops it now.
    mode_ = Mode::Waiting;
    auto fresh = OpenFile(path_);
    if (auto* opened = std::get_if<OpenedFile>(&fresh)) {
      Adopt(std::move(*opened));
      Log::Errorf("Key-value store {} could not be used ({}); moved it to {} and started a fresh store", path_.string(),
                  failure.reason, movedTo->string());
      return;
    }
    reported_ = std::get<OpenFailure>(fresh).reason;
    Log::Errorf("Key-value store {} could not be used ({}); moved it to {}; cannot save a fresh store yet: {}",
                path_.string(), failure.reason, movedTo->string(), reported_);
  }

  // A healthy file that cannot be written now stays where it is: the game plays on with
  // its values and saves as soon as a save can.
  void KeepInPlace(const OpenFailure& failure) {
    std::error_code error;
    reported_ = failure.reason;
    if (!fs::exists(fs::symlink_status(path_, error))) {
      mode_ = Mode::Waiting;
      Log::Errorf("Key-value store {}: cannot save: {}; playing on and saving when a save can", path_.string(),
                  failure.reason);
      return;
    }
    auto read = ReadValuesOnly(path_);
    if (auto* values = std::get_if<Values>(&read)) {
      values_ = std::move(*values);
      mode_ = Mode::Waiting;
      Log::Errorf("Key-value store {}: cannot save: {}; playing on with its values and saving when a save can",
                  path_.string(), failure.reason);
      return;
    }
    const OpenFailure& readFailure = std::get<OpenFailure>(read);
    if (readFailure.kind == FailureKind::Damaged) return MoveAsideAndStartAfresh(readFailure);
    mode_ = Mode::MemoryOnly;
    Log::Errorf("Key-value store {} cannot be read ({}); playing on without its values and leaving it as it is",
                path_.string(), readFailure.reason);
  }

  void CloseLocked() {
    if (mode_ == Mode::File || mode_ == Mode::Waiting) SaveLocked();
    file_.reset();
    values_.clear();
    ForgetChanges();
    mode_ = Mode::Closed;
    path_.clear();
    reported_.clear();
  }

  bool HasChanges() const { return clearAll_ || !changed_.empty() || !removed_.empty(); }

  void ForgetChanges() {
    changed_.clear();
    removed_.clear();
    clearAll_ = false;
  }

  // One line when saving starts to fail, and again only when the reason changes.
  void ReportCannotSave(const std::string& reason) {
    if (reason == reported_) return;
    reported_ = reason;
    Log::Errorf("Key-value store {}: cannot save: {}; the changes wait for the next save", path_.string(), reason);
  }

  bool ReopenForWriting() {
    auto result = OpenFile(path_);
    if (auto* failure = std::get_if<OpenFailure>(&result)) {
      ReportCannotSave(failure->reason);
      return false;
    }
    // What the file holds is what was read from it; the changes since then are pending.
    file_ = std::move(std::get<OpenedFile>(result));
    mode_ = Mode::File;
    return true;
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
    if (mode_ == Mode::Waiting && !ReopenForWriting()) return false;
    if (!WriteChanges()) {
      sqlite3* db = file_->db.get();
      std::string reason = Describe(db, sqlite3_extended_errcode(db), path_);
      Finish(file_->rollback.get());
      ReportCannotSave(reason);
      return false;
    }
    ForgetChanges();
    if (!reported_.empty()) {
      Log::Debugf("Key-value store {} saved again", path_.string());
      reported_.clear();
    }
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
  Values values_;
  std::set<std::string> changed_;
  std::set<std::string> removed_;
  bool clearAll_ = false;
  // The reason of the last "cannot save" line, so a lasting fault is told once.
  std::string reported_;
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
