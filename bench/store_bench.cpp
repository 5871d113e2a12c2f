// The settings store beside what it stands in for: a read beside a plain hash-map lookup, a
// durable write beside the least a durable write can cost (8 bytes written and synced).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the temp folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "ws-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

constexpr int kKeys = 50;  // about what the game keeps
const std::string kKey = "PlayerArmour";

std::string KeyName(int i) { return i == 0 ? kKey : "key." + std::to_string(i); }

std::unique_ptr<SettingsStore> OpenFilled(const TempDir& dir, Log& log) {
  auto store = SqliteStore::Open((dir.path() / "settings.sqlite").string(), log);
  if (!dynamic_cast<SqliteStore*>(store.get())) std::abort();  // a memory store would flatter us
  for (int i = 0; i < kKeys; ++i) store->SetInt(KeyName(i), i + 100);
  return store;
}

void BM_StoreRead(benchmark::State& state) {
  TempDir dir;
  Log log;
  auto store = OpenFilled(dir, log);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kKey));
}
BENCHMARK(BM_StoreRead);

void BM_MapLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kKeys; ++i) map[KeyName(i)] = i + 100;
  for (auto _ : state) {
    auto it = map.find(kKey);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
  }
}
BENCHMARK(BM_MapLookup);

// Both writes wait on the disk: compare their wall-clock times (the CPU column hides the wait).
void BM_StoreWriteDurable(benchmark::State& state) {
  TempDir dir;
  Log log;
  auto store = OpenFilled(dir, log);
  bool failed = false;
  store->onError = [&](const std::string&) { failed = true; };
  int v = 0;
  for (auto _ : state) store->SetInt(kKey, ++v);
  if (failed) state.SkipWithError("a write failed");
}
BENCHMARK(BM_StoreWriteDurable);

// A purchase: the new balance and what it bought, committed together.
void BM_StoreWriteBatchOfTwo(benchmark::State& state) {
  TempDir dir;
  Log log;
  auto store = OpenFilled(dir, log);
  int v = 0;
  for (auto _ : state)
    if (!store->SetMany({{kKey, ++v}, {"receipt", v}})) {
      state.SkipWithError("a write failed");
      break;
    }
}
BENCHMARK(BM_StoreWriteBatchOfTwo);

void BM_FileWriteFsync(benchmark::State& state) {
  TempDir dir;
  const std::string file = (dir.path() / "plain.bin").string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  uint64_t v = 0;
  for (auto _ : state) {
    ++v;
    if (::pwrite(fd, &v, sizeof v, 0) != sizeof v || ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_FileWriteFsync);

}  // namespace
}  // namespace ws
