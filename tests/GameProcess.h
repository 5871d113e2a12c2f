#pragma once
// Runs the real wavestrike program from a test the way a developer's shell does, and reads what
// it leaves behind:
//
//   const fs::path dir = ScratchDir("replay");             // fresh, named after this test
//   Outcome r = Wavestrike("play --headless --frames 5", dir / "stderr.txt");
//   EXPECT_EQ(r.code, 0) << r.err;
//   for (const std::string& line : LinesOf(Slurp(dir / "trace.jsonl"))) ...
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ws::test {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;  // the exit status, -1 when the program did not exit by itself
  std::string out, err;
};

// Runs `cmd` through the shell and keeps what it writes on standard output.
inline Outcome Shell(const std::string& cmd) {
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The program with `args`, its standard error written to `err_file` and read back into `err`.
// `prefix` goes before the program in the shell's command line (variables, `ulimit`, `timeout`).
inline Outcome Wavestrike(const std::string& args, const fs::path& err_file, const std::string& prefix = "") {
  Outcome r = Shell(prefix + " " + WAVESTRIKE_BINARY + " " + args + " 2>" + err_file.string());
  r.err = Slurp(err_file);
  return r;
}

// An empty folder for the running test, named after `kind`, this process and the test (the
// '/' of parameterised names made '_'); the caller removes it.
inline fs::path ScratchDir(const std::string& kind) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const fs::path dir = fs::temp_directory_path() / ("wavestrike-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace ws::test
