#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ContentFile.h"
#include "platform/FileCache.h"
#include "platform/Fields.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

std::string Nested(int depth, std::string_view open, std::string_view close, std::string_view inner = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

struct ContentFileTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("ws_content_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const char* name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  }
};

// The bound holds before reading (a file that says its size) and while reading (a device that
// says none: /dev/zero once grew a run to 14 GB).
TEST_F(ContentFileTest, AFileIsReadWholeUpToItsBoundAndRefusedPastIt) {
  constexpr size_t kBound = 100;
  const std::string sparse = (dir / "sparse").string();
  std::ofstream(sparse).close();
  fs::resize_file(sparse, size_t(50) << 20);  // 50 MB on paper, nothing on disk
  struct Case {
    const char* name;
    std::string path;
    bool read;
    std::string why;
  };
  const Case cases[] = {
      {"empty", Write("empty", ""), true, ""},
      {"exactly at the bound", Write("at", std::string(kBound, 'a')), true, ""},
      {"one byte over", Write("over", std::string(kBound + 1, 'a')), false, "is larger than 100 bytes, the limit for this file"},
      {"a device without a size", "/dev/zero", false, "is larger than 100 bytes, the limit for this file"},
      {"a large file, refused unread", sparse, false, "is larger than 100 bytes, the limit for this file"},
      {"missing", (dir / "none").string(), false, "cannot be read"},
      {"a folder", dir.string(), false, "cannot be read: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "left over", why;
    EXPECT_EQ(ReadFileText(c.path, kBound, text, why), c.read);
    if (c.read) {
      EXPECT_EQ(text, std::string(fs::file_size(c.path), 'a'));
    } else {
      EXPECT_EQ(why, c.why);
      EXPECT_EQ(text, "");
    }
  }
}

// The console's values and every content file share the parse: nesting past the bound is
// refused however deep it goes (100,000 brackets once overflowed the stack of the console's
// `set`), and brackets inside a string are text.
TEST(JsonNesting, PastTheBoundADocumentIsRefusedWhateverItsShape) {
  const std::string tooDeep = "nested more than 256 levels deep";
  struct Case {
    const char* name;
    std::string text;
    std::string why;  // empty: accepted
  };
  const Case cases[] = {
      {"lists at the bound", Nested(kMaxJsonDepth, "[", "]"), ""},
      {"lists one past it", Nested(kMaxJsonDepth + 1, "[", "]"), tooDeep},
      {"objects at the bound", Nested(kMaxJsonDepth, "{\"a\":", "}", "1"), ""},
      {"objects one past it", Nested(kMaxJsonDepth + 1, "{\"a\":", "}", "1"), tooDeep},
      {"lists and objects mixed", Nested(kMaxJsonDepth / 2 + 1, "[{\"a\":", "}]", "1"), tooDeep},
      {"the console's 100,000", Nested(100000, "[", "]"), tooDeep},
      {"100,000 never closed", std::string(100000, '['), tooDeep},
      {"brackets in a string", "[\"" + std::string(100000, '[') + "\"]", ""},
      {"deep then broken", Nested(kMaxJsonDepth, "[", "]") + "]", "not valid JSON: parse error at line 1, column 513"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldValue v;
    std::string why;
    EXPECT_EQ(ParseJson(c.text, v, why), c.why.empty());
    EXPECT_EQ(why.substr(0, c.why.size()), c.why);
    nlohmann::json doc;
    why.clear();
    EXPECT_EQ(ParseJsonText(c.text, doc, why), c.why.empty());
    EXPECT_EQ(why.substr(0, c.why.size()), c.why);
  }
}

// What a content loader is handed: the document, or one reason naming the fault.
TEST_F(ContentFileTest, AContentFileIsItsDocumentOrOneReason) {
  struct Case {
    const char* name;
    std::string path;
    std::string error;  // the start of it; empty: a document
  };
  const Case cases[] = {
      {"a document", Write("ok.json", R"({"a": [1, 2]})"), ""},
      {"at the size bound", Write("at.json", "{}" + std::string(kMaxContentFileBytes - 2, ' ')), ""},
      {"over it", Write("over.json", "{}" + std::string(kMaxContentFileBytes - 1, ' ')),
       "is larger than 4194304 bytes, the limit for this file"},
      {"a syntax error", Write("cut.json", "{\"a\":\n"), "is not valid JSON: parse error at line 2, column 1: syntax error"},
      {"a number past a double", Write("huge.json", "[1e400]"), "is not valid JSON: number overflow parsing '1e400'"},
      {"too deep", Write("deep.json", Nested(100000, "[", "]")), "is nested more than 256 levels deep"},
      {"missing", (dir / "none.json").string(), "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentJson j = ReadContentJson(c.path);
    EXPECT_EQ(j.file, c.path);
    EXPECT_EQ(j.root.has_value(), c.error.empty());
    EXPECT_EQ(j.error.substr(0, c.error.size()), c.error) << j.error;
  }
}

struct Notes {
  std::string file;
  std::vector<std::string> errors;
};
struct ThrowingReader {
  explicit ThrowingReader(Notes& n) : n_(n) {}
  void Read(const nlohmann::json& root) {
    n_.errors.push_back("read " + root.dump());
    throw std::runtime_error("out of luck");
  }
  void Unreadable(const std::string& why) { n_.errors.push_back(n_.file + ": " + why); }
  Notes& n_;
};

TEST(ReadContent, WhatGoesWrongInAReaderIsTheFilesErrorNotAnException) {
  Notes n = ReadContent<Notes, ThrowingReader>(ParseContentJson("[1]", "x.json"));
  EXPECT_EQ(n.errors, (std::vector<std::string>{"read [1]", "x.json: cannot be read: out of luck"}));
  n = ReadContent<Notes, ThrowingReader>(ParseContentJson("[", "x.json"));
  ASSERT_EQ(n.errors.size(), 1u);
  EXPECT_EQ(n.errors[0].rfind("x.json: is not valid JSON: parse error", 0), 0u) << n.errors[0];
}

// Counts the documents it was given: how often a file was read and checked.
struct Counted {
  std::string file;
  std::vector<std::string> errors;
  std::string text;
  static inline int reads = 0;
};
struct CountingReader {
  explicit CountingReader(Counted& c) : c_(c) {}
  void Read(const nlohmann::json& root) {
    ++Counted::reads;
    c_.text = root.dump();
  }
  void Unreadable(const std::string& why) { c_.errors.push_back(why); }
  Counted& c_;
};

// A content file is read and checked once per process while it stays the same file: a file
// written anew (same size, other words) or another file is read again, and what is not a
// regular file is read every time.
TEST_F(ContentFileTest, AFileIsCheckedOnceUntilItChanges) {
  using Loader = ContentLoader<Counted, CountingReader>;
  const std::string path = Write("once.json", R"(["a"])");
  Counted::reads = 0;
  EXPECT_EQ(Loader::Load(path, "").text, R"(["a"])");
  EXPECT_EQ(Loader::Load("", path).text, R"(["a"])");
  EXPECT_EQ(Counted::reads, 1);

  const auto before = fs::last_write_time(path);
  Write("once.json", R"(["b"])");
  fs::last_write_time(path, before + std::chrono::seconds(1));
  EXPECT_EQ(Loader::Load(path, "").text, R"(["b"])");
  EXPECT_EQ(Counted::reads, 2);

  EXPECT_EQ(Loader::Load(Write("other.json", R"(["a"])"), "").text, R"(["a"])");
  EXPECT_EQ(Counted::reads, 3);

  const fs::path fifo = dir / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(FileStampOf(fifo.string())) << "a pipe is no file to keep";
  EXPECT_FALSE(FileStampOf((dir / "none.json").string()));
}

}  // namespace
}  // namespace ws::test
