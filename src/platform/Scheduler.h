#pragma once
// The world's clock and what runs on it: the per-frame lists of behaviours, delayed and
// repeating calls by name, and routines. The world decides when each phase runs; this class
// keeps the lists and runs a phase when told.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace ws {

class Behaviour;
class Log;
struct Op;

class Scheduler {
 public:
  Scheduler(Log& log, double frameSeconds) : log_(&log), frame_seconds_(frameSeconds) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { Clear(); }
  void Clear();  // ends every routine and empties the lists

  // ---- time
  double time() const { return time_; }
  double unscaledTime() const { return unscaled_time_; }
  double deltaTime() const { return delta_; }
  double unscaledDeltaTime() const { return unscaled_delta_; }
  double frameSeconds() const { return frame_seconds_; }
  long frameCount() const { return frame_; }
  float timeScale() const { return time_scale_; }
  bool SetTimeScale(float s);  // false when nothing changed; a negative scale is 0

  // ---- the phases of a frame, in the order the world runs them
  void BeginFrame();   // the clock moves on; behaviours added since the last frame join
  void RunStarts();
  // Something may have made a waiting behaviour startable (an object came alive or became
  // active, a behaviour was enabled): the next RunStarts looks at the waiting ones again.
  void ActivityChanged() { ++activity_; }
  void RunUpdates();
  void RunTimers();
  void RunRoutines();
  void RunLateUpdates();

  // A new behaviour: it starts, and joins the lists of the callbacks it has, next frame.
  void Enlist(Behaviour& b);
  // Takes behaviours marked dead out of every list, with their calls and routines, while
  // their memory is still there; `callbacks` are the callback bits the dead ones had.
  void DropDead(uint8_t callbacks);
  // Whether the walks may skip the behaviour: it is started, enabled, alive and active.
  static void Refresh(Behaviour& b);

  // ---- delayed calls and routines
  void Invoke(Behaviour& b, std::string_view name, double delay, double rate);
  void CancelInvoke(Behaviour& b, std::string_view name);  // empty name: all
  bool IsInvoking(const Behaviour& b, std::string_view name) const;
  RoutineId StartRoutine(Behaviour& b, Routine r);
  void StopRoutine(Behaviour& b, RoutineId id);  // 0: all of b's
  size_t RoutineCount() const;

 private:
  struct Timer {
    Behaviour* owner;
    std::string name;
    const Op* op;
    double due;
    double rate;  // < 0: once
    bool dead = false;
  };
  struct RoutineEntry {
    Routine::Handle h;
    Behaviour* owner;
    RoutineId id;
    double deadline = 0;
    long target_frame = 0;
    long armed_frame = 0;
    bool running = false;
    bool cancelled = false;
  };
  void Walk(const std::vector<Behaviour*>& list, void (Behaviour::*callback)());
  void ArmWait(RoutineEntry& e);
  bool WaitDue(const RoutineEntry& e) const;

  Log* log_;
  double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0;
  double frame_seconds_;
  long frame_ = 0;
  float time_scale_ = 1;

  std::vector<Behaviour*> start_queue_, update_, late_update_, pending_update_, pending_late_;
  // Behaviours waiting for their object or themselves to be switched on stay in start_queue_;
  // they are looked at again only once something new was queued or the activity changed.
  bool start_fresh_ = false;
  unsigned long activity_ = 0, activity_seen_ = 0;
  std::vector<Timer> timers_;
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_id_ = 1;
};

}  // namespace ws
