#pragma once
// The player's durable settings: one SQLite row per key, each set committed (WAL, synchronous
// FULL) before it returns; reads come from the in-memory copy loaded at open.
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ws {

class SqliteStore : public SettingsStore {
 public:
  // Opens the store at `path`, making its folder and a fresh store when there is none. A file
  // that does not read as a settings store is moved aside to "<path>.broken-<UTC time>" (with
  // its -wal and -shm files) under one warning, and the game starts on fresh settings. When no
  // store can be used at all, logs an error and returns a MemoryStore so the game still runs.
  static std::unique_ptr<SettingsStore> Open(const std::string& path, Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& path() const { return path_; }

 protected:
  std::string Persist(const std::string& key, const PrefValue& v) override;

 private:
  enum class Fault { None, Content, Access };
  struct Outcome {
    Fault fault = Fault::None;
    std::string reason;
  };

  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  Outcome Connect(Log& log);
  Outcome Load();
  Outcome Failed(int rc, const std::string& doing);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace ws
