/*
 * Moves the world's clock by one fixed step per frame and runs what hangs on it. Enlist queues a
 * new behaviour, BeginFrame merges it into the walked lists, and RunStarts marks it started once
 * its object is active; from then on runnable_ lets the update walks call it. Timers and routine
 * waits in seconds are measured against the scaled time_, so at scale 0 they come no nearer.
 * Callbacks can cancel calls and stop routines in the middle of a pass, so those entries are
 * marked first and erased later.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace ws {

namespace {
constexpr double kTimeEpsilon = 1e-9;  // 24 frames of 1/60 s must count as 0.4 s

}  // namespace

// StartRoutine released each coroutine frame from its Routine, so the entries own the frames and
// must destroy them by hand; a null handle was destroyed earlier.
void Scheduler::Clear() {
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  timers_.clear();
  for (auto* list : {&start_queue_, &update_, &late_update_, &pending_update_, &pending_late_}) list->clear();
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::Invoke(Behaviour& b, std::string_view name, double delay, double rate) {
  // The name is resolved now, so an unknown one is reported at the call and not when the timer
  // falls due.
  const Op* op = b.ops_->find(name);
  if (!op) {
    log_->Error(fmt::format("Invoke: {} has no operation named {}", b.go_->name, name));
    return;
  }
  timers_.push_back(Timer{&b, std::string(name), op, time_ + std::max(0.0, delay), rate});
}

// Only marks the timers: an operation may cancel from inside RunTimers, where erasing would shift
// the entries under its index.
void Scheduler::CancelInvoke(Behaviour& b, std::string_view name) {
  for (auto& t : timers_)
    if (t.owner == &b && (name.empty() || t.name == name)) t.dead = true;
}

bool Scheduler::IsInvoking(const Behaviour& b, std::string_view name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return !t.dead && t.owner == &b && (name.empty() || t.name == name);
  });
}

void Scheduler::RunTimers() {
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.dead || time_ + kTimeEpsilon < t.due) continue;
    Behaviour* b = t.owner;
    const Op* op = t.op;
    // The timer is settled before the call. A one-shot no longer counts in IsInvoking while its
    // operation runs, and a repeating one counts from its due time, so lateness does not add up:
    // due 1.0 with rate 0.5, run at 1.01, comes next at 1.5. Rate 0 aims half a frame ahead, which
    // the next frame reaches at scale 1.
    if (t.rate < 0)
      t.dead = true;
    else
      t.due = t.rate > 0 ? t.due + t.rate : time_ + frame_seconds_ * 0.5;
    if (!b->dead_ && !b->go_->destroying_) op->Call(*b, {});  // may add timers: t is stale now
  }
  std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

// ---------------------------------------------------------------- routines

RoutineId Scheduler::StartRoutine(Behaviour& b, Routine r) {
  // The returned 0 is never a real id, since ids count from 1; StopRoutine takes 0 to mean all of
  // a behaviour's routines.
  if (r.done()) return 0;
  if (!b.go_->active_in_hierarchy_ || b.go_->destroying_) {
    log_->Error(fmt::format("A routine cannot start on the inactive object {}", b.go_->name));
    return 0;  // r's destructor frees the frame
  }
  RoutineEntry e{r.release(), &b, next_routine_id_++};
  ArmWait(e);
  routines_.push_back(std::move(e));
  return routines_.back().id;
}

void Scheduler::StopRoutine(Behaviour& b, RoutineId id) {
  for (auto& e : routines_) {
    if (e.owner != &b || e.cancelled || (id != 0 && e.id != id)) continue;
    e.cancelled = true;
    // A routine that stops itself is still executing in its frame, so it is only marked here;
    // RunRoutines destroys the frame after resume returns.
    if (!e.running && e.h) {
      e.h.destroy();
      e.h = nullptr;
    }
  }
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e.cancelled; }));
}

// Sets both limits whatever the kind of wait, and WaitDue reads the one that applies. A wait of 3
// frames armed in frame 10 is due in frame 13; 0.5 seconds armed at time 2.0 is due at 2.5.
void Scheduler::ArmWait(RoutineEntry& e) {
  const Wait& w = e.h.promise().wait;
  e.armed_frame = frame_;
  e.deadline = time_ + w.seconds;
  e.target_frame = frame_ + w.frames;
}

bool Scheduler::WaitDue(const RoutineEntry& e) const {
  if (e.armed_frame == frame_) return false;  // never in the frame the wait began
  const Wait& w = e.h.promise().wait;
  switch (w.kind) {
    case Wait::Kind::Seconds: return time_ + kTimeEpsilon >= e.deadline;
    case Wait::Kind::Frames: return frame_ >= e.target_frame;
    // The condition is polled once per frame, and a missing one counts as met.
    case Wait::Kind::Until: return !w.until || w.until();
    case Wait::Kind::None: return true;
  }
  return true;
}

void Scheduler::RunRoutines() {
  // The size is read again each turn, so routines started during the pass are visited too, but
  // WaitDue holds them until the next frame.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].cancelled || !routines_[i].h || !WaitDue(routines_[i])) continue;
    // The handle is copied because the entry may move while the routine runs; the frame it points
    // to stays where it is.
    Routine::Handle h = routines_[i].h;
    routines_[i].running = true;
    {
      LogSource source(routines_[i].owner->typeName());
      h.resume();
    }  // may start routines: entries can move, so index again below
    RoutineEntry& e = routines_[i];
    e.running = false;
    if (h.done() || e.cancelled) {
      h.destroy();
      e.h = nullptr;
      e.cancelled = true;
    } else {
      ArmWait(e);
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- frame

bool Scheduler::SetTimeScale(float s) {
  if (s < 0) s = 0;
  if (s == time_scale_) return false;
  time_scale_ = s;
  return true;
}

void Scheduler::BeginFrame() {
  ++frame_;
  unscaled_delta_ = frame_seconds_;
  // At scale 0.5 a frame of 1/60 s moves time_ by 1/120 s, while the unscaled clock moves the full
  // 1/60 s.
  delta_ = frame_seconds_ * time_scale_;
  time_ += delta_;
  unscaled_time_ += unscaled_delta_;
  update_.insert(update_.end(), pending_update_.begin(), pending_update_.end());
  pending_update_.clear();
  late_update_.insert(late_update_.end(), pending_late_.begin(), pending_late_.end());
  pending_late_.clear();
}

// A behaviour enlisted from another's Start lands in the fresh start queue and sets the flag
// again, so the next RunStarts looks at it.
void Scheduler::Enlist(Behaviour& b) {
  start_queue_.push_back(&b);
  start_fresh_ = true;
  if (b.callbacks_ & Behaviour::kHasUpdate) pending_update_.push_back(&b);
  if (b.callbacks_ & Behaviour::kHasLateUpdate) pending_late_.push_back(&b);
}

void Scheduler::DropDead(uint8_t callbacks) {
  auto dead = [](Behaviour* b) { return b->dead_; };
  std::erase_if(start_queue_, dead);
  std::erase_if(pending_update_, dead);
  std::erase_if(pending_late_, dead);
  // The bits spare a scan of the long lists when no dead behaviour was in them. A bit left out
  // would keep a pointer to a dead behaviour in a walked list.
  if (callbacks & Behaviour::kHasUpdate) std::erase_if(update_, dead);
  if (callbacks & Behaviour::kHasLateUpdate) std::erase_if(late_update_, dead);
  std::erase_if(timers_, [](const Timer& t) { return t.dead || t.owner->dead_; });
  for (auto& e : routines_)
    if (!e.cancelled && e.owner->dead_) {
      e.cancelled = true;
      if (!e.running && e.h) {
        e.h.destroy();
        e.h = nullptr;
      }
    }
  // A running entry stays, because RunRoutines still has to destroy its frame.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled && !e.running; });
}

// The frame walks read one flag per behaviour instead of chasing its object.
void Scheduler::Refresh(Behaviour& b) {
  // This flag caches five conditions, so a change to one of them shows in the walks only after
  // another Refresh.
  const GameObject& o = *b.go_;
  b.runnable_ = !b.dead_ && b.started_ && b.enabled_ && o.active_in_hierarchy_ && !o.destroying_;
}

void Scheduler::RunStarts() {
  if (!start_fresh_ && activity_seen_ == activity_) return;  // only the same ones still waiting
  start_fresh_ = false;
  // Noted before the Starts run, so a change of activity made by one of them brings another look
  // next time.
  activity_seen_ = activity_;
  // The queue is moved out because a Start may enlist behaviours, and growing the vector being
  // walked would invalidate the loop.
  auto queue = std::move(start_queue_);
  start_queue_.clear();
  for (auto* b : queue) {
    if (b->dead_ || b->started_) continue;
    GameObject& o = *b->go_;
    if (!b->enabled_ || !o.live_ || !o.active_in_hierarchy_ || o.destroying_) {
      start_queue_.push_back(b);  // starts once it is active and enabled
      continue;
    }
    // Set even without a Start callback, since the update walks depend on it.
    b->started_ = true;
    Refresh(*b);
    if (b->callbacks_ & Behaviour::kHasStart) {
      LogSource source(b->typeName());
      b->Start();
    }
  }
}

// The lists do not change while they are walked: behaviours added now wait in the pending
// lists, destroyed ones are only marked, and scene switches wait for the end of the frame.
void Scheduler::Walk(const std::vector<Behaviour*>& list, void (Behaviour::*callback)()) {
  // runnable_ is read just before each call, so a behaviour switched off by an earlier one is
  // skipped in the same walk.
  Behaviour* const* items = list.data();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = items[i]; b->runnable_) {
      LogSource source(b->typeName());
      (b->*callback)();
    }
}


void Scheduler::RunUpdates() { Walk(update_, &Behaviour::Update); }
void Scheduler::RunLateUpdates() { Walk(late_update_, &Behaviour::LateUpdate); }

}  // namespace ws
