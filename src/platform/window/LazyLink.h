#pragma once
// The window's libraries (SDL2, SDL_ttf, OpenGL) are not linked: a headless run, which never
// draws, would pay for loading them and the fifty libraries behind them (X11, Wayland, the
// sound servers, D-Bus) at every start. Instead each of their functions the game calls is a
// small stub (made at build time from lazy_link.txt) that jumps through a table; the table's
// first entries lead here, where the first call into a library opens it and fills in all of
// its functions, so every later call is one indirect jump. The stubs keep the argument
// registers, so any C function, variadic ones too, goes through unchanged.
#include <cstddef>

namespace ws {

// One stub's entry: the library to open and the function's name in it.
struct LazyFunction {
  const char* library;
  const char* name;
};

}  // namespace ws

extern "C" {
// Made by the build: the stubs' functions in lazy_link.txt's order, and their jump table.
extern const ws::LazyFunction ws_lazy_functions[];
extern const size_t ws_lazy_function_count;
extern void* ws_lazy_slots[];
// Called by a stub on its first use: opens the function's library, fills in the table for
// all of that library's functions, and answers the function itself. A library that cannot
// be opened ends the run with a message naming it (the game cannot go on without the call).
void* ws_lazy_resolve(size_t index);
}
