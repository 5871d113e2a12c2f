#include <gtest/gtest.h>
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
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"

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
      {"row of an unknown type",
       [&] {
         return Files{{"", valid_store_bytes([](SettingsStore& s) { s.SetInt("coins", 3); },
                                             "INSERT INTO prefs VALUES ('flag', 'bool', 1);")}};
       }},
      {"int row holding text",
       [&] {
         return Files{{"", valid_store_bytes([](SettingsStore&) {},
                                             "INSERT INTO prefs VALUES ('coins', 'int', 'many');")}};
       }},
      {"int row out of range",
       [&] {
         return Files{{"", valid_store_bytes([](SettingsStore&) {},
                                             "INSERT INTO prefs VALUES ('coins', 'int', 4294967296);")}};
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

TEST_F(SqliteStoreTest, AFailedSaveIsReportedAndTheValueHoldsForTheRun) {
  auto store = Open();
  std::vector<std::string> errors;
  store->on_error = [&](const std::string& m) { errors.push_back(m); };
  store->SetInt("coins", 1);
  Exec(path, "DROP TABLE prefs;");  // what a foreign tool could do under a running game
  store->SetInt("coins", 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"coins\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
  EXPECT_EQ(store->GetInt("coins"), 2);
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
