#pragma once
// Process-wide statics that game classes own (a level number, audio switches) register a
// reset here; every new World runs them all, so each run and each test starts clean.
//   inline static const bool registered_ = StaticResets::Add(&GameManager::ResetStatics);
namespace ws {

class StaticResets {
 public:
  static bool Add(void (*reset)());
  static void RunAll();
};

}  // namespace ws
