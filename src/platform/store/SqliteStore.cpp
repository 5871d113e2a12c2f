#include "platform/store/SqliteStore.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserSaves.h"
#endif

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include <fmt/format.h>

namespace ws {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value in the class it was bound
// with. Floats are kept as their 32-bit pattern: a REAL would lose NaN (SQLite binds it as
// NULL), and the bits make "reads back identical" true by construction.
constexpr const char* kSchema =
    "CREATE TABLE prefs ("
    " k TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " v"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (k, type, v) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(k) DO UPDATE SET type = excluded.type, v = excluded.v";
constexpr const char* kSelectAll = "SELECT k, type, v FROM prefs";

// Long enough to wait out a write of the game while the prefs command reads, short enough
// that a store held by a stuck process does not hang the start-up.
constexpr int kBusyMillis = 1000;

#ifdef __EMSCRIPTEN__
// The page copies its saves folder whole after every commit, where a write-ahead log would be
// megabytes of it: the rollback journal leaves the one file once a commit is done.
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

// The files SQLite may keep beside a database; they belong to it and move with it.
constexpr const char* kSideSuffixes[] = {"", "-wal", "-shm", "-journal"};

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// A -wal or journal that holds nothing has nothing to replay: the database file alone is the
// store (a failed open on a full disk leaves an empty -wal behind).
bool HoldsBytes(const std::string& p) {
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return !ec && n > 0;
}

// Whether the file system holding `p` has no block left for us.
bool DiskFull(const std::string& p) {
  fs::path dir = fs::path(p).parent_path();
  struct statvfs st {};
  return ::statvfs(dir.empty() ? "." : dir.c_str(), &st) == 0 && st.f_bavail == 0;
}

// Whether the file system lets us write the store's file and make files beside it.
bool MayWrite(const std::string& p) {
  fs::path dir = fs::path(p).parent_path();
  if (dir.empty()) dir = ".";
  return ::access(p.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A rename is durable only once the folder holding it is synced.
void SyncFolder(const fs::path& file) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves `path` and its side files to a fresh "<path>.broken-<UTC time>" name. Returns that
// name, or empty with `error` set. Fails as a whole if a side file stays behind: a stale
// -wal beside a fresh store would be replayed into it.
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".broken-" + UtcStamp();
  std::string target = base;
  for (int n = 2;; ++n) {
    bool taken = false;
    for (const char* s : kSideSuffixes) taken |= Exists(target + s);
    if (!taken) break;
    target = base + "-" + std::to_string(n);
  }
  for (const char* s : kSideSuffixes) {
    if (!Exists(path + s)) continue;
    std::error_code ec;
    fs::rename(path + s, target + s, ec);
    if (ec) {
      error = fmt::format("cannot move {}{} to {}{}: {}", path, s, target, s, ec.message());
      return {};
    }
  }
  SyncFolder(path);
  return target;
}

// Renames `from` to `to` unless `to` exists (then fails with EEXIST), in one step.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
  // The page's files are its own memory's: no other copy of the game can come between.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
#else
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#endif
}

// Builds an empty store beside `path` and renames it into place, so a crash while creating
// never leaves a half-made file that the next start would take for a broken one.
std::string CreateFresh(const std::string& path) {
  const std::string tmp = path + ".new";
  std::error_code ec;
  for (const char* s : kSideSuffixes) fs::remove(tmp + s, ec);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string error;
  if (rc == SQLITE_OK) {
    const std::string sql =
        std::string("PRAGMA synchronous=FULL; PRAGMA journal_mode=") + kJournalMode + "; " + kSchema + ";";
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Closing the only connection checkpoints the WAL into the file and syncs it.
  if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close the new file";
  // Never over an existing file: a second copy of the game starting at the same moment may
  // have put its store in place and written to it already.
  bool lost_race = false;
  if (error.empty() && RenameNoReplace(tmp, path) != 0) {
    lost_race = errno == EEXIST;
    if (!lost_race) error = std::strerror(errno);
  }
  if (!error.empty() || lost_race) {
    for (const char* s : kSideSuffixes) fs::remove(tmp + s, ec);
    if (!error.empty()) return fmt::format("cannot create {}: {}", path, error);
  }
  SyncFolder(path);
  return {};
}

std::string ColumnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Reads column 2 of a prefs row as a value of the named type; false when it is not one.
bool ReadValue(sqlite3_stmt* st, const std::string& type, PrefValue& out) {
  const int cls = sqlite3_column_type(st, 2);
  if (type == "string" && cls == SQLITE_TEXT) {
    out = ColumnText(st, 2);
    return true;
  }
  if (cls != SQLITE_INTEGER) return false;
  const sqlite3_int64 n = sqlite3_column_int64(st, 2);
  if (type == "int" && n >= std::numeric_limits<int32_t>::min() &&
      n <= std::numeric_limits<int32_t>::max()) {
    out = static_cast<int>(n);
    return true;
  }
  if (type == "float" && n >= 0 && n <= std::numeric_limits<uint32_t>::max()) {
    out = std::bit_cast<float>(static_cast<uint32_t>(n));
    return true;
  }
  return false;
}

// Why a row does not read as a setting; empty when it does (then `key` and `out` hold it).
std::string ReadRow(sqlite3_stmt* st, std::string& key, PrefValue& out) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return "a row whose key is not text";
  key = ColumnText(st, 0);
  if (!IsValidKey(key)) return fmt::format("the key {} has a control character", QuotedKey(key));
  const std::string type = sqlite3_column_type(st, 1) == SQLITE_TEXT ? ColumnText(st, 1) : "";
  if (type != "int" && type != "float" && type != "string")
    return fmt::format("the row for {} has an unknown type", QuotedKey(key));
  if (!ReadValue(st, type, out))
    return fmt::format("the row for {} does not hold a readable {} value", QuotedKey(key), type);
  return {};
}

// "file:" URI of a path, for the open flags only a URI can carry.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char ch : fs::absolute(path).string()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f)
      uri += fmt::format("%{:02X}", c);
    else
      uri += ch;
  }
  return uri;
}

}  // namespace

std::unique_ptr<SettingsStore> SqliteStore::Open(const std::string& path, Log& log) {
  auto give_up = [&](const std::string& why) -> std::unique_ptr<SettingsStore> {
    log.Error(fmt::format("cannot use the settings store {} ({}); saves will not be kept this run",
                          path, why));
    return std::make_unique<MemoryStore>();
  };

  const fs::path file(path);
  if (file.has_parent_path()) {
    std::error_code ec;
    const bool made = fs::create_directories(file.parent_path(), ec);
    if (ec) return give_up(fmt::format("cannot make the folder {}: {}", file.parent_path().string(),
                                       ec.message()));
    if (made) SyncFolder(file.parent_path());
  }

  std::string error;
  const bool created = !Exists(path);
  if (created) {
    if (Exists(path + "-wal")) {
      std::string moved = MoveAside(path, error);
      if (moved.empty()) return give_up(error);
      log.Warning(fmt::format("found {}-wal without its database; moved it to {}-wal", path, moved));
    }
    error = CreateFresh(path);
    if (!error.empty()) return give_up(error);
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  Outcome first = store->Connect(log);
  if (first.fault == Fault::None) {
    if (created) store->opening_.state = "created";
    return store;
  }
  if (first.fault == Fault::Access) {
    store.reset();
    // A read-only folder or file still holds the player's saves: play with them.
    store.reset(new SqliteStore(path));
    Outcome ro = store->ConnectReadOnly(log, false);
    if (ro.fault != Fault::None) return give_up(first.reason);
    log.Warning(fmt::format("settings store {} cannot be written ({}{}); playing with its saves, "
                            "but changes will not be kept this run{}",
                            path, DiskFull(path) ? "the disk is full; " : "", first.reason,
                            store->unread_log_.empty() ? "" : "; " + store->unread_log_));
    store->opening_.state = "read_only";
    return store;
  }

  // Damaged: what can still be read goes into a fresh store, the file itself aside as found.
  Rescued rescued = store->RescueRows();
  store.reset();  // let go of the file before it moves
  std::string moved = MoveAside(path, error);
  if (moved.empty())
    return give_up(fmt::format("it does not read as a settings store ({}) and {}", first.reason, error));
  error = CreateFresh(path);
  if (!error.empty()) return give_up(fmt::format("moved it to {} ({}), but {}", moved, first.reason, error));
  store.reset(new SqliteStore(path));
  Outcome fresh = store->Connect(log);
  if (fresh.fault != Fault::None) return give_up(fresh.reason);

  const size_t found = rescued.rows.size() + rescued.bad.size();
  std::string kept = "started with fresh settings";
  if (found > 0) {
    error = store->Restore(rescued);
    if (error.empty())
      kept = fmt::format("started a fresh store with the {} row{} that could still be read", found,
                         found == 1 ? "" : "s");
    else
      kept = fmt::format("started with fresh settings: the {} row{} that could still be read could "
                         "not be saved ({})", found, found == 1 ? "" : "s", error);
    if (error.empty() && !rescued.bad.empty())
      kept += fmt::format(" ({} of them set aside in its table \"{}\")", rescued.bad.size(), kRejectedTable);
  }
  if (!rescued.lost.empty()) kept += "; " + rescued.lost;
  store->opening_ = {"rescued", error.empty() ? found : 0, error.empty() ? rescued.bad.size() : 0, rescued.lost, moved};
  log.Warning(fmt::format("settings store {} could not be used ({}); moved it to {} and {}", path,
                          first.reason, moved, kept));
  if (!rescued.rows.empty()) {
    std::string keys;
    for (const PrefWrite& w : rescued.rows) keys += (keys.empty() ? "" : ", ") + QuotedKey(w.key);
    log.Debug(fmt::format("settings store {}: rescued {}", path, keys));
  }
  return store;
}

std::unique_ptr<SettingsStore> SqliteStore::Inspect(const std::string& path, Log& log) {
  if (!Exists(path)) return std::make_unique<MemoryStore>();
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  Outcome o = store->ConnectReadOnly(log, true);
  if (o.fault == Fault::None) return store;
  log.Error(fmt::format("cannot read the settings store {} ({})", path, o.reason));
  return std::make_unique<MemoryStore>();
}

void SqliteStore::ValueFree::operator()(sqlite3_value* v) const { sqlite3_value_free(v); }

SqliteStore::~SqliteStore() {
  sqlite3_finalize(upsert_);
  sqlite3_close(db_);
}

SqliteStore::Outcome SqliteStore::Failed(int rc, const std::string& doing) {
  Outcome o;
  switch (rc & 0xff) {
    // What the bytes of the file say: it is not (or no longer) a settings store.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
      o.fault = Fault::Content;
      break;
    // Permissions, locks, a full disk: the file may be fine, so it stays where it is.
    default:
      o.fault = Fault::Access;
  }
  o.reason = fmt::format("{}: {}", doing, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  return o;
}

int SqliteStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

std::string SqliteStore::PragmaValue(std::string_view name) const {
  sqlite3_stmt* st = nullptr;
  std::string answer;
  const std::string sql = fmt::format("PRAGMA {}", name);
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    answer = ColumnText(st, 0);
  sqlite3_finalize(st);
  return answer;
}

SqliteStore::Outcome SqliteStore::Connect(Log& log) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) return Failed(rc, "cannot open it");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMillis);
  if (sqlite3_db_readonly(db_, "main") == 1) return {Fault::Access, "the file is read-only"};
  // A file that turns out broken must be moved aside exactly as found, so no checkpoint on
  // close until it has been read in full.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::vector<BadRow> bad;
  Outcome o = Load(bad);
  if (o.fault != Fault::None) return o;

  // Not kept in the file: every connection has to ask for it.
  rc = Exec("PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return Failed(rc, "cannot set synchronous=FULL");

  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), -1, &st, nullptr);
  std::string mode;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    mode = ColumnText(st, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return Failed(rc, fmt::format("cannot switch to journal mode \"{}\"", kJournalMode));
  // Some file systems refuse WAL; the rollback journal with synchronous=FULL is still durable.
  if (mode != kJournalMode)
    log.Warning(fmt::format("settings store {} runs in journal mode \"{}\" instead of \"{}\"; "
                            "saves are kept but are slower",
                            path_, mode, kJournalMode));

  rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return Failed(rc, "its prefs table does not take our rows");
  o = ProbeWrite();
  if (o.fault != Fault::None) return o;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (!bad.empty()) {
    const std::string error = SetAside(bad);
    if (error.empty())
      log.Warning(fmt::format("settings store {}: set {} unreadable row{} aside in its table \"{}\" "
                              "(first: {}); the other {} keys loaded",
                              path_, bad.size(), bad.size() == 1 ? "" : "s", kRejectedTable,
                              bad.front().reason, values_.size()));
    else
      log.Warning(fmt::format("settings store {}: skipped {} unreadable row{} (first: {}) and could "
                              "not set them aside ({}); the other {} keys loaded",
                              path_, bad.size(), bad.size() == 1 ? "" : "s", bad.front().reason,
                              error, values_.size()));
  }
  return {};
}

// A write the store refuses while it reads fine: a damaged header can mark the file as made
// by a newer version that only may be read, and every save of the run would then fail.
SqliteStore::Outcome SqliteStore::ProbeWrite() {
  int rc = Exec("BEGIN IMMEDIATE");
  std::string message;
  if (rc == SQLITE_OK) {
    const std::string key = std::string(kPlatformKeyPrefix) + "store.write_probe";
    sqlite3_bind_text(upsert_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, 1);
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (rc != SQLITE_OK) message = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  if (rc == SQLITE_OK) return {};
  // Another copy of the game writing at this moment proves the file takes writes.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return {};
  // Plain READONLY on a file and folder we may write is the file's own doing: it is damaged.
  if (rc == SQLITE_READONLY && MayWrite(path_))
    return {Fault::Content, "it refuses every write although its file and folder can be written: " + message};
  Outcome o = Failed(rc, "it refuses a write");
  o.fault = Fault::Access;
  return o;
}

// The damaged prefs table is read from its first key forward and from its last key back,
// each as far as it goes: a broken page costs the rows on it, not the rows around it. The
// backward read does not stop where it meets rows the forward one read: damage can break the
// order of the keys rather than the pages, and rows beyond such a place are still to be had.
SqliteStore::Rescued SqliteStore::RescueRows() {
  Rescued out;
  if (!db_) return out;
  std::set<std::string> seen;  // storage class and bytes of each key read
  auto scan = [&](const char* sql, std::string& edge) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int cls = sqlite3_column_type(st, 0);
        std::string key;
        PrefValue v;
        std::string why = ReadRow(st, key, v);
        Value k(sqlite3_value_dup(sqlite3_column_value(st, 0)));
        std::string id = std::to_string(cls) + ":" + ColumnText(st, 0);
        if (!seen.insert(id).second) continue;  // read already, from the other end
        edge = QuotedKey(id.substr(id.find(':') + 1));
        if (why.empty())
          out.rows.push_back({std::move(key), std::move(v)});
        else
          out.bad.push_back({std::move(k), Value(sqlite3_value_dup(sqlite3_column_value(st, 1))),
                             Value(sqlite3_value_dup(sqlite3_column_value(st, 2))), std::move(why)});
      }
    }
    std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return message;
  };
  std::string after, before;
  const std::string forward = scan(kSelectAll, after);
  if (forward.empty()) return out;
  // Read back through to the first key: every row could be reached from one end or the other.
  if (scan("SELECT k, type, v FROM prefs ORDER BY k DESC", before).empty()) return out;
  if (after.empty() && before.empty())
    out.lost = fmt::format("none of its rows could be read ({})", forward);
  else if (after.empty())
    out.lost = fmt::format("the rows before {} could not be read ({})", before, forward);
  else if (before.empty())
    out.lost = fmt::format("the rows after {} could not be read ({})", after, forward);
  else
    out.lost = fmt::format("the rows between {} and {} could not be read ({})", after, before, forward);
  return out;
}

// Saves what a damaged store still held into this fresh one: the settings as one batch, the
// rows that never read as settings into its side table.
std::string SqliteStore::Restore(const Rescued& rescued) {
  std::string error = rescued.rows.empty() ? "" : Persist(rescued.rows);
  if (!error.empty()) return error;
  for (const PrefWrite& w : rescued.rows) values_.insert_or_assign(w.key, w.value);
  return rescued.bad.empty() ? "" : SetAside(rescued.bad, /*in_prefs=*/false);
}

SqliteStore::Outcome SqliteStore::OpenReadOnly(bool immutable, std::vector<BadRow>& bad) {
  sqlite3_close(db_);
  db_ = nullptr;
  bad.clear();
  const std::string uri = FileUri(path_) + (immutable ? "?immutable=1" : "?mode=ro");
  int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return Failed(rc, "cannot open it read-only");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMillis);
  return Load(bad);
}

SqliteStore::Outcome SqliteStore::ConnectReadOnly(Log& log, bool inspecting) {
  read_only_ = true;
  // Without a -wal (or a rollback journal) holding something beside it, every committed value
  // is in the file: read it as immutable, which creates no -wal or -shm and needs no write
  // access at all. With one, it has to be read too: the ordinary read-only path, which needs
  // room for the -shm index. Where even that cannot be had (a full disk), the file alone
  // still holds every save up to the last checkpoint.
  const bool logged = HoldsBytes(path_ + "-wal") || HoldsBytes(path_ + "-journal");
  std::vector<BadRow> bad;
  Outcome o = OpenReadOnly(!logged, bad);
  std::string log_unread;
  if (o.fault == Fault::Access && logged) {
    Outcome whole = OpenReadOnly(true, bad);
    if (whole.fault != Fault::None) return o;
    log_unread = o.reason;
    o = whole;
  }
  if (o.fault != Fault::None) return o;
  if (!log_unread.empty())
    unread_log_ = fmt::format("its newest saves in {}-wal could not be read ({}) and stay there for a later start",
                              path_, log_unread);
  if (inspecting && !unread_log_.empty()) log.Warning(fmt::format("settings store {}: {}", path_, unread_log_));
  if (!bad.empty())
    log.Warning(fmt::format("settings store {}: skipped {} unreadable row{} (first: {}); {}", path_,
                            bad.size(), bad.size() == 1 ? "" : "s", bad.front().reason,
                            inspecting ? "the game sets them aside at its next start"
                                       : "they stay as they are"));
  return {};
}

SqliteStore::Outcome SqliteStore::Load(std::vector<BadRow>& bad) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
      nullptr);
  bool has_table = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    has_table = sqlite3_column_int(st, 0) == 1;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return Failed(rc, "cannot read its tables");
  if (!has_table) return {Fault::Content, "it holds no prefs table"};

  // Pages past the end of a truncated file only show up when something walks them.
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    verdict = ColumnText(st, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return Failed(rc, "cannot check it");
  if (verdict != "ok") {
    // One finding a line: kept on the one line of the warning.
    for (size_t at; (at = verdict.find('\n')) != std::string::npos;) verdict.replace(at, 1, "; ");
    return {Fault::Content, "it fails its integrity check: " + verdict};
  }

  rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
  if (rc != SQLITE_OK) return Failed(rc, "its prefs table has other columns");
  decltype(values_) loaded;
  // One odd row (a tool's edit, a newer version's type) must not cost the player the rest.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key;
    PrefValue v;
    std::string why = ReadRow(st, key, v);
    if (why.empty()) {
      loaded.insert_or_assign(std::move(key), std::move(v));
      continue;
    }
    bad.push_back({Value(sqlite3_value_dup(sqlite3_column_value(st, 0))),
                   Value(sqlite3_value_dup(sqlite3_column_value(st, 1))),
                   Value(sqlite3_value_dup(sqlite3_column_value(st, 2))), std::move(why)});
  }
  Outcome o;
  if (rc != SQLITE_DONE) o = Failed(rc, "cannot read its rows");
  sqlite3_finalize(st);
  if (o.fault == Fault::None) values_ = std::move(loaded);
  return o;
}

// Moves the rows into kRejectedTable in one transaction: either they are all there and gone
// from prefs, or nothing changed.
std::string SqliteStore::SetAside(const std::vector<BadRow>& bad, bool in_prefs) {
  const std::string create = fmt::format(
      "CREATE TABLE IF NOT EXISTS {} (k, type, v, reason TEXT, set_aside_at TEXT)", kRejectedTable);
  const std::string insert = fmt::format("INSERT INTO {} VALUES (?1, ?2, ?3, ?4, ?5)", kRejectedTable);
  sqlite3_stmt* ins = nullptr;
  sqlite3_stmt* del = nullptr;
  std::string error;
  auto check = [&](int rc, int ok) {
    if (rc != ok && error.empty()) error = sqlite3_errmsg(db_);
    return error.empty();
  };
  if (check(Exec("BEGIN IMMEDIATE"), SQLITE_OK)) {
    const std::string at = UtcStamp();
    if (check(Exec(create.c_str()), SQLITE_OK) &&
        check(sqlite3_prepare_v2(db_, insert.c_str(), -1, &ins, nullptr), SQLITE_OK) &&
        // The key's own type too: a text key column would take an integer 7 for the text "7",
        // and the well-formed row of that name would go instead of the broken one.
        check(sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE k IS ?1 AND typeof(k) = typeof(?1)", -1, &del, nullptr),
              SQLITE_OK)) {
      for (const BadRow& r : bad) {
        sqlite3_bind_value(ins, 1, r.k.get());
        sqlite3_bind_value(ins, 2, r.type.get());
        sqlite3_bind_value(ins, 3, r.v.get());
        sqlite3_bind_text(ins, 4, r.reason.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, at.c_str(), -1, SQLITE_TRANSIENT);
        bool moved = true;
        if (in_prefs) {
          sqlite3_bind_value(del, 1, r.k.get());
          // A second copy of the game starting at the same moment may have moved the row already.
          if (!check(sqlite3_step(del), SQLITE_DONE)) break;
          moved = sqlite3_changes(db_) > 0;
        }
        if (moved && !check(sqlite3_step(ins), SQLITE_DONE)) break;
        sqlite3_reset(ins);
        sqlite3_reset(del);
      }
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(del);
    if (error.empty()) check(Exec("COMMIT"), SQLITE_OK);
    if (!error.empty()) Exec("ROLLBACK");
  }
  return error;
}

std::string SqliteStore::Persist(const std::vector<PrefWrite>& writes) {
  if (read_only_) return {};  // announced at open: this run's changes live in memory
  const bool batch = writes.size() > 1;
  std::string error;
  auto fail = [&](const std::string& what) {
    error = fmt::format("could not save {} to {}: {}", what, path_, sqlite3_errmsg(db_));
  };
  if (batch && Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
    fail(fmt::format("{} keys", writes.size()));
    return error;
  }
  for (const PrefWrite& w : writes) {
    const std::string& key = w.key;
    const PrefValue& v = w.value;
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(upsert_, 2, PrefTypeName(TypeOf(v)), -1, SQLITE_STATIC);
    switch (TypeOf(v)) {
      case PrefType::Int:
        sqlite3_bind_int64(upsert_, 3, std::get<int>(v));
        break;
      case PrefType::Float:
        sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(std::get<float>(v)));
        break;
      case PrefType::String: {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      }
    }
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) fail(QuotedKey(key));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (!error.empty()) break;
  }
  if (batch) {
    if (error.empty() && Exec("COMMIT") != SQLITE_OK) fail(fmt::format("{} keys", writes.size()));
    if (!error.empty() && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }
#ifdef __EMSCRIPTEN__
  if (error.empty()) error = PersistBrowserSaves();  // not saved until the page has kept it
#endif
  return error;
}

}  // namespace ws
