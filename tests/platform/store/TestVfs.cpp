/*
 * Registers an SQLite file layer that sits in front of the default one and forwards nearly every
 * call to it. Each open file is a small header followed in the same memory by the real layer's
 * file object, so a call finds its real target by stepping past the header. The header points back
 * to the TestVfs, whose switches are read on each call, so a test can flip them while a store is
 * open. Writes and syncs of the -wal file update the counters there.
 */
#include "TestVfs.h"

#include <cstring>

namespace ws::test {
namespace {

struct File {
  sqlite3_file base;  // must come first: SQLite sees a File as an sqlite3_file
  TestVfs* owner;
  bool wal;
  // SQLite allocates szOsFile bytes for each file, and the constructor sizes that to hold this
  // struct plus the real layer's own file. If sizeof(File) is 24, the real file starts at byte 24.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_io_methods const* M(sqlite3_file* f) { return F(f)->real()->pMethods; }

int Close(sqlite3_file* f) { return M(f)->xClose(F(f)->real()); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return M(f)->xRead(F(f)->real(), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  File* file = F(f);
  // With both switches set, the read-only answer wins over the full-disk one.
  if (file->owner->read_only) return SQLITE_READONLY;
  if (file->owner->full_disk) return SQLITE_FULL;
  const int rc = M(f)->xWrite(file->real(), b, n, o);
  // Counts bytes handed over, not file growth: two 4096-byte writes at the same offset add 8192. A
  // failed write adds nothing.
  if (rc == SQLITE_OK && file->wal) file->owner->wal_unsynced_bytes += n;
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return M(f)->xTruncate(F(f)->real(), n); }
int Sync(sqlite3_file* f, int flags) {
  File* file = F(f);
  // Fails for every file, not just the -wal, and before the real sync, so both counters keep their
  // values.
  if (file->owner->fail_syncs) return SQLITE_IOERR_FSYNC;
  const int rc = M(f)->xSync(file->real(), flags);
  if (rc == SQLITE_OK && file->wal) {
    ++file->owner->wal_syncs;
    file->owner->wal_unsynced_bytes = 0;
  }
  return rc;
}
int Size(sqlite3_file* f, sqlite3_int64* n) { return M(f)->xFileSize(F(f)->real(), n); }
int Lock(sqlite3_file* f, int l) { return M(f)->xLock(F(f)->real(), l); }
int Unlock(sqlite3_file* f, int l) { return M(f)->xUnlock(F(f)->real(), l); }
int CheckLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(F(f)->real(), out); }
int Control(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(F(f)->real(), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(F(f)->real()); }
int Device(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(F(f)->real()); }
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
  // Only a request to grow the index is refused; mapping with extend at 0 still reaches the real
  // layer.
  if (F(f)->owner->full_disk && extend) return SQLITE_IOERR_SHMSIZE;
  return M(f)->xShmMap(F(f)->real(), pg, sz, extend, p);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) { return M(f)->xShmLock(F(f)->real(), off, n, flags); }
void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(F(f)->real()); }
int ShmUnmap(sqlite3_file* f, int del) { return M(f)->xShmUnmap(F(f)->real(), del); }

// No memory-mapped reads: every page comes through Read.
const sqlite3_io_methods kMethods = {
    2,     Close,    Read,     Write,     Truncate, Sync,       Size,     Lock,   Unlock, CheckLock,
    Control, SectorSize, Device, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, nullptr, nullptr};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  auto* owner = static_cast<TestVfs*>(vfs->pAppData);
  sqlite3_vfs* real = owner->real();
  File* file = F(f);
  // SQLite calls xClose after a failed open if pMethods is set, so it must be null on every early
  // return below.
  std::memset(file, 0, sizeof(File));
  if (owner->read_only) {
    // What a read-only disk gives: the file opens for reading, and a missing one cannot be made.
    if (flags & SQLITE_OPEN_CREATE) {
      int exists = 0;
      // A null name asks for a temporary file, which would have to be created, so it is refused
      // like a missing one.
      if (!name || real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
        return SQLITE_CANTOPEN;
    }
    // Dropping DELETEONCLOSE as well keeps closing the file from removing it.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) |
            SQLITE_OPEN_READONLY;
  }
  const int rc = real->xOpen(real, name, file->real(), flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  file->base.pMethods = &kMethods;
  file->owner = owner;
  // SQLite passes this flag when it opens a write-ahead log, so no file name has to be parsed.
  file->wal = (flags & SQLITE_OPEN_WAL) != 0;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
  auto* owner = static_cast<TestVfs*>(vfs->pAppData);
  if (owner->read_only) return SQLITE_IOERR_DELETE;
  return owner->real()->xDelete(owner->real(), name, sync_dir);
}

int Access(sqlite3_vfs* vfs, const char* name, int what, int* out) {
  auto* owner = static_cast<TestVfs*>(vfs->pAppData);
  const int rc = owner->real()->xAccess(owner->real(), name, what, out);
  // Existence is still answered truthfully; only the question whether the file is writable is
  // turned into a no.
  if (rc == SQLITE_OK && owner->read_only && what == SQLITE_ACCESS_READWRITE) *out = 0;
  return rc;
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xFullPathname(real, name, n, out);
}
int Randomness(sqlite3_vfs* vfs, int n, char* out) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xRandomness(real, n, out);
}
int Sleep(sqlite3_vfs* vfs, int us) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xSleep(real, us);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xCurrentTime(real, out);
}
int LastError(sqlite3_vfs* vfs, int n, char* out) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xGetLastError(real, n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  auto* real = static_cast<TestVfs*>(vfs->pAppData)->real();
  return real->xCurrentTimeInt64(real, out);
}

}  // namespace

// The default layer must be looked up before this one is registered as default, or it would find
// itself and forward calls in a loop.
TestVfs::TestVfs() : real_(sqlite3_vfs_find(nullptr)) {
  // Version 2 is the first whose xCurrentTimeInt64 SQLite will call.
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "ws-test";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = nullptr;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = LastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes this the default layer. SQLite keeps the pointer to vfs_, so the object must stay
  // at its address until it is unregistered.
  sqlite3_vfs_register(&vfs_, 1);
}

// Connections opened through this layer must be closed first, since their files still point to
// this object.
TestVfs::~TestVfs() { sqlite3_vfs_unregister(&vfs_); }

}  // namespace ws::test
