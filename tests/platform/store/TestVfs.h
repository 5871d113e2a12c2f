#pragma once
// A SQLite file layer for tests that wraps the real one: it counts how the store's write-ahead
// log reaches the disk, and can play a disk that refuses writes or fails its syncs. While a
// TestVfs lives it is the default layer, so a store opened meanwhile goes through it.
#include <sqlite3.h>

namespace ws::test {

class TestVfs {
 public:
  TestVfs();
  ~TestVfs();
  TestVfs(const TestVfs&) = delete;
  TestVfs& operator=(const TestVfs&) = delete;

  // Every file opens read-only and nothing can be created: a read-only folder and file.
  bool read_only = false;
  // Every sync fails as a full or failing disk would make it.
  bool fail_syncs = false;
  // A full disk: files open, and every write or growth of the -shm index answers SQLITE_FULL
  // (or what SQLite's own layer answers when it cannot grow the -shm).
  bool full_disk = false;

  // Of the -wal file: syncs made, and bytes written since its last sync.
  int wal_syncs = 0;
  long wal_unsynced_bytes = 0;

  sqlite3_vfs* real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
};

}  // namespace ws::test
