#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"
#include "TestVfs.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void Exec(const fs::path& db_path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Same type and same bits: 0.0f == -0.0f and NaN != NaN would hide exactly the faults we look for.
bool Identical(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ws-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = dir / "saves" / "settings.sqlite";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<SettingsStore> Open() { return SqliteStore::Open(path.string(), log); }
  size_t Complaints() const { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }
  std::vector<fs::path> BrokenFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(path.parent_path()))
      if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path());
    return out;
  }

  fs::path dir;
  fs::path path;
  Log log;
};

TEST_F(SqliteStoreTest, ValuesComeBackIdenticalAfterReopen) {
  const std::vector<std::pair<std::string, PrefValue>> cases = {
      {"zero", 0},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"tenth", 0.1f},
      {"negative zero", -0.0f},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan with payload", std::bit_cast<float>(0x7fc01234u)},
      {"empty", std::string()},
      {"quotes", std::string("it's \"fine\"'); DROP TABLE prefs; --")},
      {"unicode", std::string("سلام ✓ 🎯 naïve")},
      {"embedded nul", std::string("a\0b", 3)},
      {"", std::string("the empty key is a key too")},
      {"πλήκτρο", 7},
  };
  {
    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    for (auto& [k, v] : cases) store->Set(k, v);
    store->SetInt("changes type", 5);
    store->SetFloat("changes type", 2.5f);
    store->SetString("changes type", "last");
    for (auto& [k, v] : cases) {
      ASSERT_NE(store->Find(k), nullptr) << k;
      EXPECT_TRUE(Identical(*store->Find(k), v)) << k;
    }
  }
  auto store = Open();
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_EQ(store->size(), cases.size() + 1);
  for (auto& [k, v] : cases) {
    const PrefValue* got = store->Find(k);
    ASSERT_NE(got, nullptr) << k;
    EXPECT_TRUE(Identical(*got, v)) << k << " read back as " << PrefValueText(*got);
  }
  EXPECT_EQ(store->GetString("changes type"), "last");
  EXPECT_EQ(store->GetInt("changes type", -1), -1);
  EXPECT_EQ(Complaints(), 0u);
}

// The typed contract holds for the durable store before and after a reopen and for the
// in-memory store the unit tests use.
TEST_F(SqliteStoreTest, ReadsOfAnotherTypeGiveTheCallersDefault) {
  std::map<std::string, std::function<std::unique_ptr<SettingsStore>()>> stores = {
      {"memory", [] { return std::make_unique<MemoryStore>(); }},
      {"sqlite", [&] { return Open(); }},
  };
  for (auto& [name, make] : stores) {
    auto s = make();
    s->SetInt("coins", 30);
    s->SetFloat("volume", 0.5f);
    s->SetString("name", "ace");
    if (name == "sqlite") {
      s.reset();
      s = make();
    }
    SCOPED_TRACE(name);
    EXPECT_TRUE(s->HasKey("coins"));
    EXPECT_FALSE(s->HasKey("Coins"));
    EXPECT_EQ(s->GetInt("coins"), 30);
    EXPECT_EQ(s->GetFloat("coins"), 0.0f);
    EXPECT_EQ(s->GetFloat("coins", 9.5f), 9.5f);
    EXPECT_EQ(s->GetString("coins"), "");
    EXPECT_EQ(s->GetInt("volume"), 0);
    EXPECT_EQ(s->GetInt("volume", 4), 4);
    EXPECT_EQ(s->GetFloat("volume", 9.5f), 0.5f);
    EXPECT_EQ(s->GetInt("name", 4), 4);
    EXPECT_EQ(s->GetString("name", "x"), "ace");
    EXPECT_EQ(s->GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(s->GetInt("absent"), 0);
    EXPECT_FALSE(s->HasKey("absent"));
  }
}

TEST_F(SqliteStoreTest, BrokenFilesAreMovedAsideAndTheStoreStartsFresh) {
  // Files to plant before the open, by suffix ("" is the database itself).
  using Files = std::map<std::string, std::string>;
  auto valid_store_bytes = [&](const std::function<void(SettingsStore&)>& fill,
                               const std::string& sql) {
    {
      auto s = Open();
      fill(*s);
    }
    if (!sql.empty()) Exec(path, sql);
    std::string bytes = ReadFile(path);
    fs::remove_all(path.parent_path());
    return bytes;
  };
  auto many_rows = [](SettingsStore& s) {
    for (int i = 0; i < 400; ++i) s.SetString("key " + std::to_string(i), std::string(100, 'x'));
  };
  std::mt19937 rng(1234);
  std::string noise(8192, '\0');
  for (char& c : noise) c = static_cast<char>(rng());

  struct Case {
    const char* what;
    std::function<Files()> plant;
  };
  const Case cases[] = {
      {"truncated store",
       [&] {
         std::string b = valid_store_bytes(many_rows, "");
         EXPECT_GT(b.size(), 8 * 4096u) << "the fixture must span many pages";
         return Files{{"", b.substr(0, b.size() / 2)}};
       }},
      {"random bytes", [&] { return Files{{"", noise}}; }},
      {"zero-length file", [] { return Files{{"", ""}}; }},
      {"another program's database",
       [&] {
         return Files{{"", valid_store_bytes([](SettingsStore&) {},
                                             "DROP TABLE prefs; CREATE TABLE players(name, score);"
                                             "INSERT INTO players VALUES ('a', 1);")}};
       }},
      {"prefs table with other columns",
       [&] {
         return Files{{"", valid_store_bytes([](SettingsStore&) {},
                                             "DROP TABLE prefs; CREATE TABLE prefs(name TEXT, value);")}};
       }},
      {"random bytes with side files", [&] { return Files{{"", noise}, {"-wal", noise.substr(7)}, {"-shm", "shm"}}; }},
      {"a -wal without its database", [&] { return Files{{"-wal", noise}}; }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path.parent_path());
    Files planted = c.plant();
    fs::create_directories(path.parent_path());
    for (auto& [suffix, bytes] : planted) WriteFile(path.string() + suffix, bytes);
    log.Clear();

    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->size(), 0u);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Every planted file sits, byte for byte, under the one broken name the warning gives
    // (SQLite may have added an empty -wal or -shm while reading; they move along).
    std::vector<fs::path> broken = BrokenFiles();
    ASSERT_FALSE(broken.empty());
    std::string base = broken.front().string();
    for (const char* s : {"-wal", "-shm"})
      if (base.ends_with(s)) base.resize(base.size() - 4);
    for (auto& b : broken) EXPECT_EQ(b.string().rfind(base, 0), 0u) << b;
    const std::string& warning = log.entries().front().text;
    EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(base), std::string::npos) << warning;
    for (auto& [suffix, bytes] : planted) {
      ASSERT_TRUE(fs::exists(base + suffix)) << suffix;
      // The -shm is only an index SQLite rebuilds as it likes; the rest must be as found.
      if (suffix != "-shm") {
        EXPECT_TRUE(ReadFile(base + suffix) == bytes) << suffix << " changed";
      }
    }

    store->SetInt("coins", 12);
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 12);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the fresh store reopens cleanly";
  }
}

// A store of 14 rows, 83 coins among them, closed (so all of it is in the one file).
std::map<std::string, PrefValue> SeedFourteenRows(SettingsStore& s) {
  std::map<std::string, PrefValue> rows = {{"total_coins", 83}};
  for (int i = 1; i <= 13; ++i) rows.emplace("weapons_unlocked_" + std::to_string(i), i);
  for (auto& [k, v] : rows) EXPECT_TRUE(s.Set(k, v)) << k;
  return rows;
}

// The byte at `offset` of the page holding the prefs table, as a file offset.
size_t PrefsPageOffset(const fs::path& db_path, size_t offset) {
  sqlite3* db = nullptr;
  sqlite3_open(db_path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
  const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_GT(page, 1);
  return static_cast<size_t>(page - 1) * 4096 + offset;
}

// How many rows a plain read of the file gets before it fails.
int RowsAPlainReadGets(const fs::path& db_path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(("file:" + db_path.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                  nullptr);
  sqlite3_stmt* st = nullptr;
  int n = 0;
  if (sqlite3_prepare_v2(db, "SELECT k, type, v FROM prefs", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) ++n;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// A damaged store is set aside as found, and a fresh one takes every row that still reads;
// the warning says which could not. Both damages were seen on players' devices.
TEST_F(SqliteStoreTest, ADamagedStoreIsSetAsideAndItsReadableRowsKept) {
  struct Case {
    const char* what;
    std::function<void(std::string& bytes)> damage;
    size_t kept;
    const char* in_warning;
  };
  const Case cases[] = {
      // The header's write version: past 2 SQLite reads the file but refuses every write.
      {"header byte 18 corrupted", [](std::string& b) { b[18] = 0x42; }, 14, "refuses every write"},
      // One bit of a cell pointer on the table's page: a plain read stops after 6 rows.
      {"a bit flipped on the data page",
       [&](std::string& b) { b[PrefsPageOffset(path, 8 + 2 * 6 + 1)] ^= 0x08; }, 13, "could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path.parent_path());
    std::map<std::string, PrefValue> rows;
    {
      auto s = Open();
      rows = SeedFourteenRows(*s);
    }
    std::string bytes = ReadFile(path);
    c.damage(bytes);
    WriteFile(path, bytes);
    if (c.kept < rows.size()) {
      ASSERT_EQ(RowsAPlainReadGets(path), 6) << "the fixture no longer damages what it means to";
    }
    log.Clear();

    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->KeepsChanges());
    EXPECT_EQ(store->size(), c.kept);
    EXPECT_EQ(store->GetInt("total_coins"), 83);
    for (auto& [k, v] : store->List()) {
      ASSERT_TRUE(rows.contains(k)) << k;
      EXPECT_TRUE(Identical(v, rows.at(k))) << k;
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const std::string warning = log.entries().front().text;
    std::vector<fs::path> broken = BrokenFiles();
    ASSERT_FALSE(broken.empty());
    std::sort(broken.begin(), broken.end());
    EXPECT_TRUE(ReadFile(broken.front()) == bytes) << "set aside as found";
    for (const std::string& part : {path.string(), broken.front().string(), std::string(c.in_warning),
                                   fmt::format("with the {} rows", c.kept)})
      EXPECT_NE(warning.find(part), std::string::npos) << part << " in: " << warning;
    // The rows lost lie between the two the warning names, the last read from either end.
    std::vector<std::string> keys;
    for (auto& [k, v] : rows) keys.push_back(k);
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
      if (store->HasKey(keys[i])) continue;
      EXPECT_NE(warning.find("between " + QuotedKey(keys[i - 1]) + " and " + QuotedKey(keys[i + 1])), std::string::npos)
          << "the lost row " << keys[i] << " is not placed: " << warning;
    }

    // The fresh store takes this run's progress and keeps it.
    EXPECT_TRUE(store->SetInt("total_coins", 154));
    EXPECT_EQ(store->failed_saves(), 0u);
    store.reset();
    log.Clear();
    store = Open();
    EXPECT_EQ(store->GetInt("total_coins"), 154);
    EXPECT_EQ(store->size(), c.kept);
    EXPECT_EQ(Complaints(), 0u) << "the fresh store reopens cleanly";
  }
}

// A full disk: no -shm index can be made and nothing written, yet the saves are all in the
// file. The game plays on them and says once that this run's progress is not kept.
// A store whose table takes no rows of ours is rescued into a fresh one; a broken row whose key
// the fresh table would read as a well-formed row's name (the integer 7 for the text "7")
// must not take that row with it when it is set aside.
TEST_F(SqliteStoreTest, ARescuedStoreKeepsTheRowThatABrokenRowsKeyResembles) {
  fs::create_directories(path.parent_path());
  Exec(path,
       "CREATE TABLE prefs (k, type, v);"
       "INSERT INTO prefs VALUES (7, 'int', 1);"        // a key that is not text
       "INSERT INTO prefs VALUES ('7', 'int', 2);"
       "INSERT INTO prefs VALUES (NULL, NULL, NULL);");  // no key at all
  {
    auto s = Open();
    EXPECT_EQ(s->GetInt("7"), 2);
  }
  auto s = Open();
  EXPECT_EQ(s->GetInt("7"), 2) << "the well-formed row went with the broken one";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs_rejected", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2) << "both broken rows are kept aside";
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, OnAFullDiskTheSavesLoadReadOnly) {
  std::map<std::string, PrefValue> rows;
  {
    auto s = Open();
    rows = SeedFourteenRows(*s);
  }
  const std::string before = ReadFile(path);
  {
    test::TestVfs vfs;
    vfs.full_disk = true;
    log.Clear();
    auto s = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(s.get()), nullptr);
    EXPECT_FALSE(s->KeepsChanges());
    EXPECT_EQ(s->size(), rows.size());
    EXPECT_EQ(s->GetInt("total_coins"), 83);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_NE(log.entries()[0].text.find("changes will not be kept"), std::string::npos) << log.entries()[0].text;
    EXPECT_TRUE(s->SetInt("total_coins", 154));
    EXPECT_EQ(s->GetInt("total_coins"), 154);
    EXPECT_EQ(Complaints(), 1u) << "said once, at the start";
    // The inspector reads it as well.
    log.Clear();
    EXPECT_EQ(SqliteStore::Inspect(path.string(), log)->GetInt("total_coins"), 83);
    EXPECT_EQ(Complaints(), 0u);
  }
  EXPECT_TRUE(ReadFile(path) == before);
  EXPECT_TRUE(BrokenFiles().empty());
  EXPECT_EQ(Open()->GetInt("total_coins"), 83);
}

// The same with saves still in the -wal (the game was killed before a checkpoint): without
// room for the -shm index only the file can be read. Those saves are not played with this
// run, but they stay where they are and come back once there is room.
TEST_F(SqliteStoreTest, OnAFullDiskSavesLeftInTheLogStayForALaterStart) {
  Open()->SetInt("total_coins", 83);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "UPDATE prefs SET v = 154 WHERE k = 'total_coins'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ASSERT_GT(fs::file_size(path.string() + "-wal"), 0u);
  const std::string wal = ReadFile(path.string() + "-wal");
  {
    test::TestVfs vfs;
    vfs.full_disk = true;
    log.Clear();
    auto s = Open();
    EXPECT_FALSE(s->KeepsChanges());
    EXPECT_EQ(s->GetInt("total_coins"), 83);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const std::string& warning = log.entries()[0].text;
    for (const std::string& part : {std::string("changes will not be kept"), path.string() + "-wal"})
      EXPECT_NE(warning.find(part), std::string::npos) << part << " in: " << warning;
  }
  EXPECT_TRUE(ReadFile(path.string() + "-wal") == wal);
  EXPECT_EQ(Open()->GetInt("total_coins"), 154);
}

// A second copy of the game in the middle of a save is no reason to play read-only: the
// write probe of the open waits it out or leaves it be.
TEST_F(SqliteStoreTest, AStoreBeingWrittenByAnotherCopyOpensForWriting) {
  Open()->SetInt("total_coins", 83);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET v = 90 WHERE k = 'total_coins'", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  log.Clear();
  auto s = Open();
  EXPECT_TRUE(s->KeepsChanges());
  EXPECT_EQ(s->GetInt("total_coins"), 83);
  EXPECT_EQ(Complaints(), 0u);
  EXPECT_TRUE(BrokenFiles().empty());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(s->SetInt("total_coins", 154));
  s.reset();
  EXPECT_EQ(Open()->GetInt("total_coins"), 154);
}

// A disk that fills up while the game runs: every save that does not land is counted, so the
// end of the run can tell; a refused key is the caller's fault, not a failed save.
TEST_F(SqliteStoreTest, EverySaveThatDoesNotLandIsCounted) {
  test::TestVfs vfs;
  auto store = Open();
  ASSERT_TRUE(store->SetInt("total_coins", 83));
  EXPECT_EQ(store->failed_saves(), 0u);
  vfs.full_disk = true;
  EXPECT_FALSE(store->SetInt("total_coins", 154));
  EXPECT_FALSE(store->SetMany({{"total_coins", 1}, {"levels_unlocked", 2}}));
  EXPECT_FALSE(store->SetInt("bad\tkey", 1));
  EXPECT_EQ(store->failed_saves(), 2u);
  EXPECT_EQ(store->GetInt("total_coins"), 83);
}

TEST_F(SqliteStoreTest, LeftoversOfAnInterruptedCreationAreIgnored) {
  fs::create_directories(path.parent_path());
  WriteFile(path.string() + ".new", "half a database");
  WriteFile(path.string() + ".new-wal", "half a log");
  auto store = Open();
  store->SetFloat("volume", 0.25f);
  store.reset();
  EXPECT_EQ(Open()->GetFloat("volume"), 0.25f);
  EXPECT_EQ(Complaints(), 0u);
  EXPECT_FALSE(fs::exists(path.string() + ".new"));
}

TEST_F(SqliteStoreTest, AFailedSaveIsReportedAndTheOldValueStays) {
  auto store = Open();
  std::vector<std::string> errors;
  store->onError = [&](const std::string& m) { errors.push_back(m); };
  std::vector<std::string> written;
  store->onWrite = [&](const std::string& k, const PrefValue&) { written.push_back(k); };
  ASSERT_TRUE(store->SetInt("coins", 1));
  Exec(path, "DROP TABLE prefs;");  // what a foreign tool could do under a running game
  EXPECT_FALSE(store->SetInt("coins", 2));
  EXPECT_FALSE(store->SetInt("fresh", 5));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"coins\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(store->HasKey("fresh"));
  EXPECT_EQ(written, std::vector<std::string>{"coins"}) << "only the taken write is announced";
}

TEST_F(SqliteStoreTest, ASyncThatFailsIsAFailedSave) {
  auto store = Open();
  ASSERT_TRUE(store->SetInt("coins", 500));
  std::vector<std::string> errors;
  store->onError = [&](const std::string& m) { errors.push_back(m); };
  {
    test::TestVfs vfs;  // from here on the disk fails every sync
    vfs.fail_syncs = true;
    store.reset();
    store = Open();
    store->onError = [&](const std::string& m) { errors.push_back(m); };
    EXPECT_FALSE(store->SetInt("coins", 400));
    EXPECT_FALSE(store->SetMany({{"coins", 100}, {"weapons_unlocked_3", 1}}));
    EXPECT_EQ(store->GetInt("coins"), 500);
    EXPECT_FALSE(store->HasKey("weapons_unlocked_3"));
    store.reset();
  }
  EXPECT_EQ(errors.size(), 2u);
  store = Open();
  EXPECT_EQ(store->GetInt("coins"), 500);
  EXPECT_FALSE(store->HasKey("weapons_unlocked_3"));
}

TEST_F(SqliteStoreTest, ABatchLandsWhole) {
  auto store = Open();
  ASSERT_TRUE(store->SetInt("coins", 500));
  std::vector<std::string> written;
  store->onWrite = [&](const std::string& k, const PrefValue&) { written.push_back(k); };
  EXPECT_TRUE(store->SetMany({{"coins", 100}, {"receipt.7", std::string("pack_large")}, {"coins", 90}}));
  EXPECT_EQ(store->GetInt("coins"), 90) << "a key named twice ends with its last value";
  EXPECT_EQ(written.size(), 3u);

  // A batch the database refuses half-way leaves the file as it was: the failing row is the
  // second, after the first has gone in.
  Exec(path, "CREATE TRIGGER no_receipts BEFORE INSERT ON prefs WHEN NEW.k LIKE 'receipt.%' "
             "BEGIN SELECT RAISE(ABORT, 'no receipts today'); END;");
  EXPECT_FALSE(store->SetMany({{"coins", 5}, {"receipt.8", std::string("pack_small")}}));
  EXPECT_EQ(store->GetInt("coins"), 90);
  EXPECT_FALSE(store->HasKey("receipt.8"));
  // A key the store refuses stops the whole batch before anything is written.
  EXPECT_FALSE(store->SetMany({{"coins", 7}, {std::string("bad\nkey"), 1}}));
  EXPECT_EQ(store->GetInt("coins"), 90);
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("coins"), 90);
  EXPECT_EQ(store->GetString("receipt.7"), "pack_large");
  EXPECT_FALSE(store->HasKey("receipt.8"));
}

TEST_F(SqliteStoreTest, KeysWithControlCharactersAreRefused) {
  MemoryStore memory;
  auto durable = Open();
  for (SettingsStore* s : {static_cast<SettingsStore*>(&memory), durable.get()}) {
    std::vector<std::string> errors;
    s->onError = [&](const std::string& m) { errors.push_back(m); };
    for (const std::string& key : {std::string("a\tb"), std::string("line\n"), std::string("nul\0x", 5),
                                  std::string("del\x7f")}) {
      EXPECT_FALSE(s->SetInt(key, 1)) << QuotedKey(key);
      EXPECT_FALSE(s->HasKey(key));
    }
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("\"a\\tb\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("\"nul\\x00x\""), std::string::npos) << errors[2];
    EXPECT_TRUE(s->SetInt("spaces and ünïcode are fine", 1));
  }
}

// Durability is the point of this store: lose synchronous FULL or WAL and these fail.
TEST_F(SqliteStoreTest, EveryAcknowledgedSetHasSyncedTheLog) {
  test::TestVfs vfs;
  auto opened = Open();
  auto* store = dynamic_cast<SqliteStore*>(opened.get());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->PragmaValue("journal_mode"), "wal");
  EXPECT_EQ(store->PragmaValue("synchronous"), "2");  // FULL
  for (int i = 0; i < 20; ++i) {
    const int syncs = vfs.wal_syncs;
    ASSERT_TRUE(store->SetInt("coins", i));
    EXPECT_GT(vfs.wal_syncs, syncs) << "set " << i << " returned before the log was synced";
    EXPECT_EQ(vfs.wal_unsynced_bytes, 0) << "set " << i;
  }
  const int syncs = vfs.wal_syncs;
  ASSERT_TRUE(store->SetMany({{"coins", 1}, {"levels_unlocked", 9}}));
  EXPECT_GT(vfs.wal_syncs, syncs);
  EXPECT_EQ(vfs.wal_unsynced_bytes, 0);
}

TEST_F(SqliteStoreTest, RowsThatDoNotReadAreSetAsideAndTheRestLoad) {
  {
    auto s = Open();
    s->SetInt("total_coins", 500);
    s->SetInt("levels_unlocked", 9);
    s->SetFloat("music_value", 0.5f);
  }
  Exec(path,
       "INSERT INTO prefs VALUES ('flag', 'bool', 1);"         // a type we do not know
       "INSERT INTO prefs VALUES ('text', 'int', 'many');"     // text where an int belongs
       "INSERT INTO prefs VALUES ('wide', 'int', 4294967296);" // more than 32 bits
       "INSERT INTO prefs VALUES ('real', 'int', 2.5);"        // a REAL where an int belongs
       "INSERT INTO prefs VALUES ('neg', 'float', -1);"        // no float has that pattern
       "INSERT INTO prefs VALUES ('tab	key', 'int', 1);"      // a name we would refuse
       "INSERT INTO prefs VALUES (x'6b6579', 'int', 1);");     // a key that is not text
  const std::string before = ReadFile(path);
  constexpr size_t kBad = 7;

  {  // Looking changes nothing: the rows are skipped under a warning and stay where they are.
    log.Clear();
    auto s = SqliteStore::Inspect(path.string(), log);
    EXPECT_EQ(s->GetInt("total_coins"), 500);
    EXPECT_EQ(s->size(), 3u);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_NE(log.entries()[0].text.find("skipped 7 unreadable rows"), std::string::npos) << log.entries()[0].text;
  }
  EXPECT_TRUE(ReadFile(path) == before);

  log.Clear();
  auto s = Open();
  ASSERT_NE(dynamic_cast<SqliteStore*>(s.get()), nullptr);
  EXPECT_EQ(s->GetInt("total_coins"), 500);
  EXPECT_EQ(s->GetInt("levels_unlocked"), 9);
  EXPECT_EQ(s->GetFloat("music_value"), 0.5f);
  EXPECT_EQ(s->size(), 3u);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  const std::string& warning = log.entries()[0].text;
  for (const char* part : {"set 7 unreadable rows aside", "\"prefs_rejected\"", "the other 3 keys loaded"})
    EXPECT_NE(warning.find(part), std::string::npos) << part << " in: " << warning;
  EXPECT_TRUE(BrokenFiles().empty());
  s.reset();

  // Each row sits in the side table as it was found, with its reason; prefs keeps the rest.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  auto rows = [&](const char* sql) {
    std::vector<std::string> out;
    sqlite3_exec(db, sql, [](void* o, int n, char** v, char**) {
      std::string row;
      for (int i = 0; i < n; ++i) row += std::string(i ? "|" : "") + (v[i] ? v[i] : "NULL");
      static_cast<std::vector<std::string>*>(o)->push_back(row);
      return 0;
    }, &out, nullptr);
    return out;
  };
  EXPECT_EQ(rows("SELECT k FROM prefs ORDER BY k"),
            (std::vector<std::string>{"levels_unlocked", "music_value", "total_coins"}));
  auto rejected = rows("SELECT typeof(k), k, type, typeof(v), v, reason <> '' FROM prefs_rejected ORDER BY k");
  EXPECT_EQ(rejected.size(), kBad);
  for (const char* want : {"text|flag|bool|integer|1|1", "text|real|int|real|2.5|1", "text|text|int|text|many|1",
                           "text|wide|int|integer|4294967296|1", "text|neg|float|integer|-1|1", "blob|key|int|integer|1|1"})
    EXPECT_NE(std::find(rejected.begin(), rejected.end(), want), rejected.end()) << want;
  sqlite3_close(db);

  log.Clear();
  EXPECT_EQ(Open()->GetInt("total_coins"), 500);
  EXPECT_EQ(Complaints(), 0u) << "the next start finds nothing to set aside";
}

TEST_F(SqliteStoreTest, AReadOnlyStorePlaysWithItsSavesAndKeepsNoChanges) {
  {
    auto s = Open();
    s->SetInt("total_coins", 500);
    s->SetInt("levels_unlocked", 9);
  }
  const std::string before = ReadFile(path);
  {
    test::TestVfs vfs;
    vfs.read_only = true;
    log.Clear();
    auto s = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(s.get()), nullptr);
    EXPECT_FALSE(s->KeepsChanges());
    EXPECT_EQ(s->GetInt("total_coins"), 500);
    EXPECT_EQ(s->GetInt("levels_unlocked"), 9);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const std::string& warning = log.entries()[0].text;
    EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("changes will not be kept"), std::string::npos) << warning;
    // This run's purchases hold for this run.
    EXPECT_TRUE(s->SetInt("total_coins", 400));
    EXPECT_EQ(s->GetInt("total_coins"), 400);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u) << "said once, at the start";
  }
  EXPECT_TRUE(ReadFile(path) == before);
  EXPECT_EQ(Open()->GetInt("total_coins"), 500);
}

// The same through the file system's own permissions, where they bind (not for root).
// Runs `check` in a child process under an unprivileged user when the tests run as root, where
// file permissions would not bind; otherwise here. True when every check held.
bool AsUnprivileged(const std::function<void()>& check) {
  if (geteuid() != 0) {
    check();
    return !::testing::Test::HasFailure();
  }
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SqliteStoreTest, AStoreInAReadOnlyFolderOrFileLoads) {
  struct Case {
    const char* what;
    fs::path target;
  };
  // The unprivileged user must reach the store to read it.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  for (const Case& c : {Case{"read-only file", path}, Case{"read-only folder", path.parent_path()}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path.parent_path());
    Open()->SetInt("total_coins", 500);
    const auto perms = fs::status(c.target).permissions();
    fs::permissions(c.target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    log.Clear();
    EXPECT_TRUE(AsUnprivileged([&] {
      auto s = Open();
      EXPECT_FALSE(s->KeepsChanges());
      EXPECT_EQ(s->GetInt("total_coins"), 500);
      EXPECT_TRUE(s->SetInt("total_coins", 1));  // this run only
      EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }));
    fs::permissions(c.target, perms);
    EXPECT_EQ(Open()->GetInt("total_coins"), 500);
  }
}

TEST_F(SqliteStoreTest, InspectingCreatesMovesAndRepairsNothing) {
  // No store: an empty one, and no folder made for it.
  auto s = SqliteStore::Inspect(path.string(), log);
  EXPECT_EQ(s->size(), 0u);
  EXPECT_FALSE(fs::exists(path.parent_path()));
  EXPECT_EQ(Complaints(), 0u);

  // A clean store: read without leaving a -wal or -shm behind.
  Open()->SetInt("total_coins", 500);
  std::set<fs::path> files;
  for (auto& e : fs::directory_iterator(path.parent_path())) files.insert(e.path());
  s = SqliteStore::Inspect(path.string(), log);
  EXPECT_EQ(s->GetInt("total_coins"), 500);
  s.reset();
  std::set<fs::path> after;
  for (auto& e : fs::directory_iterator(path.parent_path())) after.insert(e.path());
  EXPECT_EQ(after, files);

  // A broken store: an error, and the file stays exactly where and as it is.
  WriteFile(path, "not a database at all, but maybe something a player wants back");
  const std::string bytes = ReadFile(path);
  log.Clear();
  s = SqliteStore::Inspect(path.string(), log);
  EXPECT_EQ(s->size(), 0u);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.entries()[0].text.find(path.string()), std::string::npos);
  EXPECT_TRUE(BrokenFiles().empty());
  EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(SqliteStoreTest, WithoutAUsablePlaceTheGameRunsOnAMemoryStore) {
  struct Case {
    const char* what;
    std::function<fs::path()> prepare;  // returns the store path to open
  };
  const Case cases[] = {
      {"folder cannot be made",
       [&] {
         WriteFile(dir / "a-file", "x");
         return dir / "a-file" / "saves" / "settings.sqlite";
       }},
      // A path we cannot open as a file says nothing about its contents: it must stay put.
      {"path is a folder",
       [&] {
         fs::create_directories(dir / "folder" / "settings.sqlite" / "inside");
         return dir / "folder" / "settings.sqlite";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    fs::path p = c.prepare();
    auto store = SqliteStore::Open(p.string(), log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    const std::string& error = log.entries().front().text;
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    EXPECT_NE(error.find("saves will not be kept"), std::string::npos) << error;
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins"), 3);
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder" / "settings.sqlite" / "inside"));
  for (auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".broken-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace ws
