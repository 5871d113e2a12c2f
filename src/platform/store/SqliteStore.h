#pragma once
// The player's durable settings: one SQLite row per key, each set committed (WAL, synchronous
// FULL) before it returns; reads come from the in-memory copy loaded at open.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace ws {

// Rows that cannot be read as a setting are moved into this table of the same file, with the
// reason and the time, so a hand or a later version can still get them back.
inline constexpr const char* kRejectedTable = "prefs_rejected";

class SqliteStore : public SettingsStore {
 public:
  // Opens the store at `path` for the game, making its folder and a fresh store when there is
  // none. Rows that do not read as settings are set aside into kRejectedTable under one
  // warning; the rest load. A damaged file (one that fails its integrity check, cannot be
  // read through, or refuses every write although its file and folder can be written) is
  // moved aside to "<path>.broken-<UTC time>" (with its -wal and -shm files) under one
  // warning, and the game starts on a fresh store holding every row that could still be read
  // from it; the warning names the rows that could not. A store that cannot be written (a
  // read-only folder or file, a full disk) is loaded read-only under one warning: the game
  // plays with its saves, and changes stay in memory. When no store can be used at all, logs
  // an error and returns a MemoryStore so the game still runs.
  static std::unique_ptr<SettingsStore> Open(const std::string& path, Log& log);

  // Opens the store at `path` read-only to look at it: never creates, moves, repairs or
  // writes anything. A missing store reads as an empty one without a word; unreadable rows
  // are skipped under a warning; a store that cannot be read logs an error and gives an
  // empty MemoryStore.
  static std::unique_ptr<SettingsStore> Inspect(const std::string& path, Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // How Open found the file, for the run's trace: "loaded", "created", "rescued" (damaged:
  // moved aside, its readable rows in a fresh store) or "read_only".
  struct Opening {
    std::string state = "loaded";
    size_t rowsRescued = 0;   // rows read back out of a damaged file
    size_t rowsSetAside = 0;  // of those, rows kept in kRejectedTable instead of loaded
    std::string lost;         // which rows of a damaged file could not be read; empty when none
    std::string movedTo;      // where a damaged file was moved
  };
  const Opening& opening() const { return opening_; }

  bool KeepsChanges() const override { return !read_only_; }
  const std::string& path() const { return path_; }
  // What the store's own connection answers to "PRAGMA <name>" (first column of the first
  // row; empty when nothing). Lets a check confirm the durability settings really hold.
  std::string PragmaValue(std::string_view name) const;

 protected:
  std::string Persist(const std::vector<PrefWrite>& writes) override;

 private:
  enum class Fault { None, Content, Access };
  struct Outcome {
    Fault fault = Fault::None;
    std::string reason;
  };
  // A row that does not read as a setting: its three columns as found, and why.
  struct ValueFree {
    void operator()(sqlite3_value* v) const;
  };
  using Value = std::unique_ptr<sqlite3_value, ValueFree>;
  struct BadRow {
    Value k, type, v;
    std::string reason;
  };
  // What could still be read of a damaged store, and which rows could not.
  struct Rescued {
    std::vector<PrefWrite> rows;
    std::vector<BadRow> bad;
    std::string lost;  // empty when every row was read
  };

  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  Outcome Connect(Log& log);
  Outcome ConnectReadOnly(Log& log, bool inspecting);
  Outcome OpenReadOnly(bool immutable, std::vector<BadRow>& bad);
  Outcome Load(std::vector<BadRow>& bad);
  Outcome ProbeWrite();
  Rescued RescueRows();
  std::string Restore(const Rescued& rescued);
  // `in_prefs`: the rows are still in prefs and move out of it (at open); otherwise they are
  // only written to kRejectedTable (after a rescue into a fresh store, which never held them).
  std::string SetAside(const std::vector<BadRow>& bad, bool in_prefs = true);
  Outcome Failed(int rc, const std::string& doing);
  int Exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool read_only_ = false;
  std::string unread_log_;  // read-only without its -wal: why, for the one warning of the open
  Opening opening_;
};

}  // namespace ws
