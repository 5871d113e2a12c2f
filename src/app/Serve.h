#pragma once
// `wavestrike serve DIR [--port N]`: the files of one folder over HTTP on 127.0.0.1, for the
// promotion site and the remote configuration when playing offline, and for tests.
#include <iosfwd>
#include <string>

namespace ws {

struct ServeOptions {
  std::string dir;
  int port = 8080;  // 0: any free port (the address printed says which)
};

// Serves until SIGINT or SIGTERM, or until standard input closes when it is a pipe or a
// terminal. Prints "serving DIR at http://127.0.0.1:PORT/" once listening; returns the exit
// code (1 when the folder or the port cannot be used).
int RunServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ws
