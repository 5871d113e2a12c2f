// The trace file: every line reaches the system as it is written, and a file that refuses a
// line is an error with its reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "platform/TraceJson.h"

namespace ws {
namespace {

using test::Slurp;

TEST(TraceFile, EachLineIsInTheFileAsSoonAsItIsWritten) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ws-trace-" + std::to_string(::getpid()) + ".jsonl")).string();
  {
    std::ofstream(path) << "left from an earlier run\n";
    TraceFile f;
    std::ostringstream unused;
    ASSERT_TRUE(f.Open(path, unused));
    EXPECT_EQ(Slurp(path), "");
    ASSERT_TRUE(f.Write({{"event", "a"}, {"frame", 0}}));
    // Read while the file is still open: a run killed now leaves this much behind.
    EXPECT_EQ(Slurp(path), "{\"event\":\"a\",\"frame\":0}\n");
    ASSERT_TRUE(f.Write({{"event", "b"}, {"text", "\xff"}}));  // bytes that are not UTF-8 do not stop it
    EXPECT_EQ(Slurp(path), "{\"event\":\"a\",\"frame\":0}\n{\"event\":\"b\",\"text\":\"\xEF\xBF\xBD\"}\n");
    EXPECT_TRUE(f.ok());
  }
  std::filesystem::remove(path);
}

TEST(TraceFile, AFileThatRefusesItsLinesIsAnErrorWithTheReason) {
  struct Case {
    std::string path;
    bool opens;
    std::string error;
  };
  const Case cases[] = {
      {"/dev/full", true, "cannot write the event trace to /dev/full (No space left on device)"},
      {"/proc/self/mem", true, "cannot write the event trace to /proc/self/mem (Input/output error)"},
      {"/proc", false, "cannot write the event trace to /proc (Is a directory)"},
      {"/nonexistent-folder/t.jsonl", false, "cannot write the event trace to /nonexistent-folder/t.jsonl (No such file or directory)"},
  };
  for (const Case& c : cases) {
    TraceFile f;
    std::ostringstream unused;
    EXPECT_EQ(f.Open(c.path, unused), c.opens) << c.path;
    if (c.opens) {
      EXPECT_FALSE(f.Write({{"event", "a"}})) << c.path;
      EXPECT_FALSE(f.Write({{"event", "b"}})) << c.path;  // and stays failed
    }
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.error(), c.error);
  }
}

TEST(TraceFile, StandardOutputIsFlushedAndItsFailureReported) {
  std::ostringstream out;
  TraceFile f;
  ASSERT_TRUE(f.Open("-", out));
  ASSERT_TRUE(f.Write({{"event", "a"}}));
  EXPECT_EQ(out.str(), "{\"event\":\"a\"}\n");
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(f.Write({{"event", "b"}}));
  EXPECT_EQ(f.error().rfind("cannot write the event trace to standard output (", 0), 0u) << f.error();
}

}  // namespace
}  // namespace ws
