#pragma once
// `wavestrike serve DIR [--port N] [--bind ADDRESS]`: the files of one folder over HTTP on
// 127.0.0.1 (or the address given), for the promotion site and the remote configuration when
// playing offline, the browser build's page, and tests. Every answer allows other origins.
#include <iosfwd>
#include <string>

namespace ws {

struct ServeOptions {
  std::string dir;
  int port = 8080;  // 0: any free port (the address printed says which)
  std::string bind = "127.0.0.1";  // the address listened on; another lets other machines in
};

// Serves until SIGINT or SIGTERM, or until standard input closes when it is a pipe or a
// terminal. Prints "serving DIR at http://ADDRESS:PORT/" once listening; returns the exit
// code (1 when the folder or the port cannot be used).
int RunServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ws
