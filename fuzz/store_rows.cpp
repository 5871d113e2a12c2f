// Writes a save file from the fuzz bytes, rows of any SQLite storage class in a prefs table of
// several layouts, then opens it as the game does and reads it back. Beyond not crashing, the
// store must only ever answer what a row holds, answer it the same way through every getter,
// read a well-formed save in full, and read the same again after a restart.
//
// The input is text, one directive a line; a line that means nothing is skipped, so every input
// writes some file:
//   table NAME        the layout the rows go into (kLayouts); the store's own by default
//   wal               commit the rows to the write-ahead log and leave them there, as a game
//                     killed before a checkpoint does
//   row KEY TYPE V    one row of three cells
//   poke OFFSET HEX   afterwards set the byte at OFFSET (modulo the file size) of the database
//   cut SIZE          afterwards cut the database to SIZE bytes (modulo its size)
// A cell names its storage class: n (NULL), i:INT64, r:DOUBLE, f:FLOAT (an INTEGER holding the
// float's 32-bit pattern, as the store keeps floats), b:HEX (a BLOB); anything else is TEXT,
// where \xHH stands for a byte (a space is \x20). Missing cells are NULL.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

struct Layout {
  std::string_view name;
  const char* create;
  const char* insert;  // ?1 key, ?2 type, ?3 value
};

constexpr const char* kInsert = "INSERT OR IGNORE INTO prefs (k, type, v) VALUES (?1, ?2, ?3)";
constexpr const char* kInsertOther = "INSERT INTO other (k, type, v) VALUES (?1, ?2, ?3)";

// The first is the table exactly as the store creates it.
constexpr Layout kLayouts[] = {
    {"prefs", "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, v) WITHOUT ROWID",
     kInsert},
    {"rowid", "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, v)", kInsert},
    // No affinity and no constraints: NULL, BLOB and INTEGER keys and repeated keys all stay.
    {"loose", "CREATE TABLE prefs (k, type, v)", kInsert},
    {"extra",
     "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, v, note TEXT DEFAULT 'x')"
     " WITHOUT ROWID",
     kInsert},
    // A declared value type converts what is written: float patterns turn REAL, numbers turn TEXT.
    {"real", "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, v REAL) WITHOUT ROWID",
     kInsert},
    {"text", "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, v TEXT) WITHOUT ROWID",
     kInsert},
    {"notype", "CREATE TABLE prefs (k TEXT PRIMARY KEY NOT NULL, v) WITHOUT ROWID",
     "INSERT OR IGNORE INTO prefs (k, v) VALUES (?1, ?3)"},
    {"none", "CREATE TABLE other (k, type, v)", kInsertOther},
    {"view", "CREATE TABLE other (k, type, v); CREATE VIEW prefs AS SELECT k, type, v FROM other",
     kInsertOther},
};

struct Cell {
  int cls = SQLITE_NULL;
  sqlite3_int64 i = 0;
  double r = 0;
  std::string bytes;  // TEXT and BLOB
};

struct Input {
  const Layout* layout = &kLayouts[0];
  bool wal = false;
  std::vector<std::array<Cell, 3>> rows;
  std::vector<std::pair<uint64_t, uint8_t>> pokes;
  std::optional<uint64_t> cut;
  bool damaged() const { return !pokes.empty() || cut.has_value(); }
};

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "store_rows: %s\n", what.c_str());
  std::abort();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <class T>
T Number(std::string_view s, int base = 10) {
  T v{};
  std::from_chars(s.data(), s.data() + s.size(), v, base);
  return v;
}

Cell ParseCell(std::string_view tok) {
  Cell c;
  const std::string_view body = tok.size() >= 2 && tok[1] == ':' ? tok.substr(2) : std::string_view{};
  if (tok == "n" || tok == "n:") return c;
  if (tok.starts_with("i:")) {
    c.cls = SQLITE_INTEGER;
    c.i = Number<sqlite3_int64>(body);
  } else if (tok.starts_with("r:")) {
    c.cls = SQLITE_FLOAT;
    c.r = std::strtod(std::string(body).c_str(), nullptr);
  } else if (tok.starts_with("f:")) {
    c.cls = SQLITE_INTEGER;
    c.i = std::bit_cast<uint32_t>(std::strtof(std::string(body).c_str(), nullptr));
  } else if (tok.starts_with("b:")) {
    c.cls = SQLITE_BLOB;
    for (size_t p = 0; p + 1 < body.size(); p += 2) {
      int hi = HexDigit(body[p]), lo = HexDigit(body[p + 1]);
      if (hi >= 0 && lo >= 0) c.bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
  } else {
    c.cls = SQLITE_TEXT;
    for (size_t p = 0; p < tok.size(); ++p) {
      if (tok[p] == '\\' && p + 3 < tok.size() && tok[p + 1] == 'x' && HexDigit(tok[p + 2]) >= 0 &&
          HexDigit(tok[p + 3]) >= 0) {
        c.bytes.push_back(static_cast<char>(HexDigit(tok[p + 2]) * 16 + HexDigit(tok[p + 3])));
        p += 3;
      } else {
        c.bytes.push_back(tok[p]);
      }
    }
  }
  return c;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t p = 0;
  while (p < line.size()) {
    size_t end = line.find(' ', p);
    if (end == std::string_view::npos) end = line.size();
    if (end > p) out.push_back(line.substr(p, end - p));
    p = end + 1;
  }
  return out;
}

Input Parse(std::string_view text) {
  Input in;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    auto w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "table" && w.size() > 1) {
      for (const Layout& l : kLayouts)
        if (l.name == w[1]) in.layout = &l;
    } else if (w[0] == "wal") {
      in.wal = true;
    } else if (w[0] == "row") {
      std::array<Cell, 3> row;
      for (size_t i = 0; i < 3 && i + 1 < w.size(); ++i) row[i] = ParseCell(w[i + 1]);
      in.rows.push_back(std::move(row));
    } else if (w[0] == "poke" && w.size() > 2) {
      in.pokes.emplace_back(Number<uint64_t>(w[1]), Number<uint8_t>(w[2], 16));
    } else if (w[0] == "cut" && w.size() > 1) {
      in.cut = Number<uint64_t>(w[1]);
    }
  }
  return in;
}

void Bind(sqlite3_stmt* st, int index, const Cell& c) {
  switch (c.cls) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, index, c.i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, index, c.r); break;
    case SQLITE_TEXT: sqlite3_bind_text64(st, index, c.bytes.data(), c.bytes.size(), SQLITE_STATIC, SQLITE_UTF8); break;
    case SQLITE_BLOB: sqlite3_bind_blob64(st, index, c.bytes.data(), c.bytes.size(), SQLITE_STATIC); break;
    default: sqlite3_bind_null(st, index);
  }
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    Broken(std::string("cannot write the input file: ") + sqlite3_errmsg(db) + " in " + sql);
}

// Rows the constraints refuse (a NULL key, a repeated key) are simply not there; the file
// read back afterwards is what counts.
void WriteFile(const std::string& path, const Input& in) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    Broken("cannot create the input file " + path);
  if (in.wal) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db, "PRAGMA journal_mode=WAL");
  }
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, in.layout->create);
  Exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, in.layout->insert, -1, &st, nullptr) != SQLITE_OK)
    Broken(std::string("cannot prepare the insert: ") + sqlite3_errmsg(db));
  for (const auto& row : in.rows) {
    for (int i = 0; i < 3; ++i) Bind(st, i + 1, row[i]);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Exec(db, "COMMIT");
  sqlite3_close(db);

  if (!in.damaged()) return;
  std::error_code ec;
  const uint64_t size = fs::file_size(path, ec);
  if (ec || size == 0) return;
  FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) Broken("cannot damage the input file " + path);
  for (auto [offset, byte] : in.pokes) {
    std::fseek(f, static_cast<long>(offset % size), SEEK_SET);
    std::fputc(byte, f);
  }
  std::fclose(f);
  if (in.cut) fs::resize_file(path, *in.cut % size, ec);
}

// A row as the file holds it; a column the table lacks reads as NULL.
using StoredRow = std::array<Cell, 3>;

// Reads the prefs rows straight from the file, before the store sees it. Empty when the file
// cannot be read in full (a damaged one): then nothing can be said about which rows exist.
std::optional<std::vector<StoredRow>> ReadRows(const std::string& path) {
  sqlite3* db = nullptr;
  std::optional<std::vector<StoredRow>> out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  // Leaves a write-ahead log as it found it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT * FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    if (std::string_view(sqlite3_errmsg(db)).starts_with("no such table")) out.emplace();
    sqlite3_close(db);
    return out;
  }
  std::vector<StoredRow> rows;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    StoredRow row;
    for (int col = 0; col < sqlite3_column_count(st); ++col) {
      std::string_view name = sqlite3_column_name(st, col);
      int slot = name == "k" ? 0 : name == "type" ? 1 : name == "v" ? 2 : -1;
      if (slot < 0) continue;
      Cell& c = row[slot];
      c.cls = sqlite3_column_type(st, col);
      if (c.cls == SQLITE_INTEGER) c.i = sqlite3_column_int64(st, col);
      if (c.cls == SQLITE_FLOAT) c.r = sqlite3_column_double(st, col);
      if (c.cls == SQLITE_TEXT || c.cls == SQLITE_BLOB) {
        const void* p = c.cls == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, col))
                                             : sqlite3_column_blob(st, col);
        c.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, col)));
      }
    }
    rows.push_back(std::move(row));
  }
  if (rc == SQLITE_DONE) out = std::move(rows);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

bool Same(const ws::PrefValue& a, const ws::PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

bool IsText(const Cell& c, std::string_view s) { return c.cls == SQLITE_TEXT && c.bytes == s; }

// Whether a stored row holds exactly this entry in the store's format.
bool Holds(const StoredRow& row, const std::string& key, const ws::PrefValue& v) {
  if (!IsText(row[0], key) || !IsText(row[1], ws::PrefTypeName(ws::TypeOf(v)))) return false;
  const Cell& c = row[2];
  switch (ws::TypeOf(v)) {
    case ws::PrefType::Int: return c.cls == SQLITE_INTEGER && c.i == std::get<int>(v);
    case ws::PrefType::Float:
      return c.cls == SQLITE_INTEGER && c.i == std::bit_cast<uint32_t>(std::get<float>(v));
    case ws::PrefType::String: return IsText(c, std::get<std::string>(v));
  }
  return false;
}

bool Plain(std::string_view s, size_t max) {
  return !s.empty() && s.size() <= max &&
         std::all_of(s.begin(), s.end(), [](char ch) { return ch > ' ' && ch < 0x7f; });
}

// A row no version of the store could find fault with: a plain key and a value of its type.
bool WellFormed(const StoredRow& row) {
  if (row[0].cls != SQLITE_TEXT || !Plain(row[0].bytes, 64) || row[1].cls != SQLITE_TEXT) return false;
  const std::string& type = row[1].bytes;
  const Cell& v = row[2];
  if (type == "int") return v.cls == SQLITE_INTEGER && v.i >= INT32_MIN && v.i <= INT32_MAX;
  if (type == "float")
    return v.cls == SQLITE_INTEGER && v.i >= 0 && v.i <= UINT32_MAX &&
           std::isfinite(std::bit_cast<float>(static_cast<uint32_t>(v.i)));
  if (type == "string") return v.cls == SQLITE_TEXT && Plain(v.bytes, 256);
  return false;
}

std::string Describe(const std::string& key, const ws::PrefValue& v) {
  return "\"" + key + "\" = " + ws::PrefValueText(v) + " (" + ws::PrefTypeName(ws::TypeOf(v)) + ")";
}

// Every getter tells the same story as the listing, and a getter of another type gives its default.
void CheckGetters(const ws::SettingsStore& store, const std::string& key, const ws::PrefValue& v) {
  const ws::PrefValue* found = store.Find(key);
  if (!store.HasKey(key) || !found || !Same(*found, v)) Broken("listed but not found: " + Describe(key, v));
  const bool is_int = ws::TypeOf(v) == ws::PrefType::Int;
  const bool is_float = ws::TypeOf(v) == ws::PrefType::Float;
  const bool is_string = ws::TypeOf(v) == ws::PrefType::String;
  if (!is_int && store.GetInt(key, 12345) != 12345) Broken("GetInt answers a non-int: " + Describe(key, v));
  if (!is_float && std::bit_cast<uint32_t>(store.GetFloat(key, 0.25f)) != std::bit_cast<uint32_t>(0.25f))
    Broken("GetFloat answers a non-float: " + Describe(key, v));
  if (!is_string && store.GetString(key, "unset") != "unset") Broken("GetString answers a non-string: " + Describe(key, v));
  if (is_int && store.GetInt(key, 12345) != std::get<int>(v)) Broken("GetInt disagrees: " + Describe(key, v));
  if (is_float && !Same(ws::PrefValue{store.GetFloat(key, 0.25f)}, v)) Broken("GetFloat disagrees: " + Describe(key, v));
  if (is_string && store.GetString(key, "unset") != std::get<std::string>(v))
    Broken("GetString disagrees: " + Describe(key, v));
}

using Listing = std::vector<std::pair<std::string, ws::PrefValue>>;

Listing OpenAndList(const std::string& path) {
  ws::Log log;
  auto store = ws::SqliteStore::Open(path, log);
  if (!store) Broken("Open returned no store");
  // Whatever the store falls back to, the player is told.
  if (!dynamic_cast<ws::SqliteStore*>(store.get()) && log.Count(ws::LogLevel::Error) == 0)
    Broken("Open fell back to another store without an error");
  Listing listing = store->List();
  for (const auto& [key, v] : listing) CheckGetters(*store, key, v);
  return listing;
}

// One folder per fuzzing process, on tmpfs when there is one, emptied before every input.
class WorkDir {
 public:
  WorkDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/wavestrike-store-rows-XXXXXX";
    if (!mkdtemp(pattern.data())) Broken("cannot make a work folder in " + base);
    dir_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Fresh() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
    return (fs::path(dir_) / ws::kStoreFileName).string();
  }

 private:
  std::string dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WorkDir work;
  const Input in = Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = work.Fresh();
  WriteFile(path, in);
  const auto rows = ReadRows(path);

  const Listing first = OpenAndList(path);
  if (rows) {
    for (const auto& entry : first)
      if (std::none_of(rows->begin(), rows->end(), [&](const StoredRow& r) { return Holds(r, entry.first, entry.second); }))
        Broken("listed without a row holding it: " + Describe(entry.first, entry.second));
    // Bad rows are set aside one by one: every good row beside them must still load. A damaged
    // file that a plain read still gets through in full loses none of them either: its rows
    // are rescued into the fresh store.
    if (in.layout == &kLayouts[0])
      for (const auto& row : *rows)
        if (WellFormed(row) && std::none_of(first.begin(), first.end(), [&](const auto& entry) {
              return Holds(row, entry.first, entry.second);
            }))
          Broken("a well-formed row was lost beside others: key \"" + row[0].bytes + "\"");
  }

  const Listing again = OpenAndList(path);
  if (again.size() != first.size() ||
      !std::equal(first.begin(), first.end(), again.begin(),
                  [](const auto& a, const auto& b) { return a.first == b.first && Same(a.second, b.second); }))
    Broken("a reopened store lists other entries: " + std::to_string(first.size()) + " then " +
           std::to_string(again.size()));
  return 0;
}
