#pragma once
// A behaviour that writes each callback it receives into a shared journal, so a test can
// compare the order of events against what the frame loop promises.
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(std::shared_ptr<Journal> j, std::string n) : journal(std::move(j)), label(std::move(n)) {}
  std::shared_ptr<Journal> journal;
  std::string label;
  int hits = 0;
  std::string last_text;

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }

  void Hit() { ++hits; note("Hit"); }
  void Say(std::string s) { last_text = s; note("Say:" + s); }
  void Count(int n) { hits += n; }
  static void Register(Ops<Recorder>& ops) {
    ops.add("Hit", &Recorder::Hit).add("Say", &Recorder::Say).add("Count", &Recorder::Count);
  }

  void note(const std::string& what) { journal->push_back(label + "." + what); }
};

// Keeps only the entries that start with a prefix ("a." for one recorder).
inline Journal Only(const Journal& j, const std::string& prefix) {
  Journal out;
  for (auto& e : j)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace ws::test
