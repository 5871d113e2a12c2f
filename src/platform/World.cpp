/*
 * Runs the frame loop and takes objects and behaviours from creation to release. Step delivers
 * finished outside work, runs physics and the scheduler's lists, then flushes what was destroyed
 * and carries out a scene switch that is due. Destroying has two phases: Destroy marks or queues,
 * and FlushDestroyed later runs the last callbacks and frees the memory. Objects made inside a
 * build batch stay not live until the outermost EndBuild wakes them. Callbacks may create, move,
 * deactivate or destroy objects, which is why flags are checked again after them and lists that
 * can grow are walked by index.
 */
#include "platform/World.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "platform/Statics.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/net/Http.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/PictureDecoder.h"

namespace ws {

// Defined here, where SettingsStore is a complete type, because destroying the unique_ptr to it
// needs that.
WorldOptions::WorldOptions() = default;
WorldOptions::WorldOptions(WorldOptions&&) noexcept = default;
WorldOptions& WorldOptions::operator=(WorldOptions&&) noexcept = default;
WorldOptions::~WorldOptions() = default;

// The scheduler takes its log from the services, so these must be built first. The hooks below
// capture this, and the destructor has to clear them again.
World::World(WorldOptions options)
    : services_(std::move(options.store), options.seed),
      scheduler_(services_.log(), options.frameSeconds),
      scenes_(options.loadProgressStep) {
  StaticResets::RunAll();
  // The visit hands the value on in its own type, so a number is traced as a number and not as
  // text.
  prefs().onWrite = [this](const std::string& key, const PrefValue& v) {
    if (!tracing()) return;
    std::visit([&](auto& x) {
      Trace("setting_written", {{"key", key}, {"type", PrefTypeName(TypeOf(v))}, {"value", x}});
    }, v);
  };
  prefs().onError = [this](const std::string& msg) { log().Error(msg); };
  log().observer = [this](const LogEntry& e) {
    if (e.level == LogLevel::Error && tracing()) Trace("error", {{"text", e.text}});
  };
  // No tracing() check is needed for correctness, as Trace itself does nothing without a sink; the
  // hooks above check first to skip building their fields.
  app().onLinkOpened = [this](const std::string& url, bool started) {
    Trace("link_opened", {{"url", url}, {"started", started}});
  };
}

World::~World() {
  scheduler_.Clear();  // routine frames go before the objects they run for
  // Cleared before the objects go, so nothing a behaviour's destructor does can reach the trace
  // through these hooks.
  prefs().onWrite = nullptr;
  prefs().onError = nullptr;
  log().observer = nullptr;
  app().onLinkOpened = nullptr;
  objects_.Clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::Raw(ObjectHandle h) const { return objects_.Raw(h); }

GameObject* World::Get(ObjectHandle h) const { return objects_.Get(h); }

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  GameObject& o = objects_.Create(*this, std::move(name));
  ObjectHandle h = o.handle_;
  // Inside a batch the object is not live yet, which makes Attach hold back Awake until EndBuild.
  o.live_ = building_ == 0;
  // A parent being destroyed is passed over and the object becomes a root: MarkDestroying has
  // already walked that parent's children and would not mark a late one.
  if (parent && !parent->destroying_) {
    o.parent_ = parent->handle_;
    parent->children_.push_back(h);
    o.kept_ = parent->kept_;
    o.active_in_hierarchy_ = parent->active_in_hierarchy_;
    // Only the top of each new tree is noted. If a batch makes A and then B under A, the list
    // holds just A, and B is reached through it.
    if (building_ && parent->live_) build_roots_.push_back(h);
  } else {
    objects_.AddRoot(o);
    if (building_) build_roots_.push_back(h);
  }
  return o;
}

void World::EndBuild() {
  // Batches nest, and only the end of the outermost one wakes anything.
  if (building_ == 0 || --building_ > 0) return;
  // Taken out of the member first, so a batch started by one of the callbacks below collects its
  // roots in an empty list.
  auto roots = std::move(build_roots_);
  build_roots_.clear();
  std::vector<GameObject*> all;
  for (auto h : roots)
    if (auto* o = Get(h)) CollectSubtree(*o, all);
  // The whole batch turns live before the first Awake, so an Awake that activates another object
  // of the batch gets that object's callbacks run.
  for (auto* o : all) o->live_ = true;
  scheduler_.ActivityChanged();
  for (auto h : roots)
    if (auto* o = Get(h)) {
      // Collected only when this root's turn comes, so changes that earlier roots' callbacks made
      // to the tree are taken into account.
      std::vector<GameObject*> nodes;
      CollectSubtree(*o, nodes);
      for (auto* n : nodes)
        // An earlier Awake or OnEnable of this batch may have activated n (a level start
        // showing its player): those behaviours are awake and enabled already.
        if (!n->destroying_ && n->active_in_hierarchy_) RunEnable(*n, true);
    }
}

// Appends depth first, each parent before its children; waking and teardown follow that order.
void World::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (auto* c = Raw(o.children_[i])) CollectSubtree(*c, out);
}

void World::RefreshAll(GameObject& o) {
  for (auto& b : o.behaviours_) Scheduler::Refresh(*b);
}

// Awake (once) then OnEnable, behaviour by behaviour, for one object that is now live and
// active in the hierarchy.
void World::RunEnable(GameObject& o, bool only_unawoken) {
  // An Awake may add a behaviour and make the vector reallocate, which would break an iterator;
  // the behaviour itself does not move, so b stays valid.
  for (size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour* b = o.behaviours_[i].get();
    if (b->dead_ || (only_unawoken && b->awoken_)) continue;
    LogSource source(b->typeName());
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    // Awake may have deactivated or destroyed its own object. The remaining behaviours are then
    // left alone, and those not yet awake get their Awake if the object is activated later.
    if (!o.active_in_hierarchy_ || o.destroying_) return;
    if (b->enabled_) b->OnEnable();
  }
}

void World::RunDisable(GameObject& o) {
  for (size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour* b = o.behaviours_[i].get();
    if (b->dead_) continue;
    LogSource source(b->typeName());
    if (o.live_ && b->awoken_ && b->enabled_) b->OnDisable();
    // Id 0 stops all of the behaviour's routines, and this is done even when it is disabled and
    // gets no OnDisable.
    scheduler_.StopRoutine(*b, 0);
  }
}

void World::UpdateActivity(GameObject& o) {
  // Flags are settled for the whole subtree first and callbacks run afterwards, so a callback
  // never sees a half-changed tree. Only one list fills in a call: a child changes only when its
  // parent did, and then in the same direction.
  std::vector<GameObject*> on, off;
  auto walk = [&](auto& self, GameObject& n, bool parent_active) -> void {
    bool now = n.active_self_ && parent_active;
    if (now == n.active_in_hierarchy_) return;  // nothing below changes either
    n.active_in_hierarchy_ = now;
    RefreshAll(n);
    (now ? on : off).push_back(&n);
    for (size_t i = 0; i < n.children_.size(); ++i)
      if (auto* c = Raw(n.children_[i])) self(self, *c, now);
  };
  GameObject* p = Raw(o.parent_);
  // A root counts as having an active parent, so its own flag alone decides.
  walk(walk, o, p ? p->active_in_hierarchy_ : true);
  if (!on.empty()) scheduler_.ActivityChanged();
  for (auto* n : off) RunDisable(*n);
  // Checked again because an earlier callback in this loop may have switched n off or destroyed
  // it.
  for (auto* n : on)
    if (n->live_ && n->active_in_hierarchy_ && !n->destroying_) RunEnable(*n);
}

void World::OnBehaviourEnabled(Behaviour& b, bool on) {
  Scheduler::Refresh(b);
  scheduler_.ActivityChanged();
  GameObject& o = *b.go_;
  // While the object is not live or not active, only the flag counts: RunEnable reads enabled_
  // when the object's turn comes.
  if (!o.live_ || !o.active_in_hierarchy_ || o.destroying_ || b.dead_) return;
  LogSource source(b.typeName());
  if (on) {
    // This happens when an earlier Awake of a batch enables a behaviour whose turn has not come.
    // Setting awoken_ makes EndBuild skip it later, so Awake runs once.
    if (!b.awoken_) {
      b.awoken_ = true;
      b.Awake();
    }
    b.OnEnable();
  } else if (b.awoken_) {
    b.OnDisable();
  }
}

void World::Attach(GameObject& o, BehaviourPtr owned, uint8_t callbacks, const OpTable* ops) {
  Behaviour* b = owned.get();
  b->go_ = &o;
  b->ops_ = ops;
  b->id_ = next_behaviour_id_++;
  b->callbacks_ = callbacks;
  o.behaviours_.push_back(std::move(owned));
  ++o.components_version_;
  scheduler_.Enlist(*b);
  // On a live, active object Awake and OnEnable run before the attach returns; otherwise they wait
  // for EndBuild or for activation.
  if (o.live_ && o.active_in_hierarchy_ && !o.destroying_) {
    LogSource source(b->typeName());
    b->awoken_ = true;
    b->Awake();
    // All of this is tested again because Awake may have disabled the behaviour or deactivated or
    // destroyed the object.
    if (b->enabled_ && o.active_in_hierarchy_ && !o.destroying_ && !b->dead_) b->OnEnable();
  }
}

void World::Reparent(GameObject& o, GameObject* parent) {
  if (parent == &o) return;
  // Climbs from the new parent to the root. With A/B/C, putting A under C visits C, B and A, so
  // the move is refused and nothing changes.
  for (GameObject* a = parent; a; a = Raw(a->parent_))
    if (a == &o) return;  // would make a cycle
  if (GameObject* old = Raw(o.parent_))
    std::erase_if(old->children_, [&](ObjectHandle h) { return h == o.handle_; });
  else
    objects_.RemoveRoot(o);
  if (parent) {
    o.parent_ = parent->handle_;
    parent->children_.push_back(o.handle_);
  } else {
    o.parent_ = {};
    objects_.AddRoot(o);
  }
  // Local values are kept as they are; Transform::SetParent restores the world placement when
  // asked to.
  o.transform_.MarkStale();
  // Comes after the new link is made, because activity is worked out from the new parent.
  UpdateActivity(o);
}

GameObject& World::Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
  // The batch holds back the callbacks until the position and rotation are set, so Awake already
  // sees the final place. Inside an outer batch they wait for that one to end.
  BeginBuild();
  GameObject& root = CreateObject(t.name, parent);
  if (t.build) t.build(root);
  root.transform().set_position(position);
  root.transform().set_rotation(rotation);
  EndBuild();
  return root;
}

void World::Destroy(GameObject* o) {
  // An object marked along with its parent is not queued again, since the parent's teardown
  // reaches it.
  if (!o || o->destroying_) return;
  MarkDestroying(*o);
  destroy_queue_.push_back(o);
}

void World::MarkDestroying(GameObject& o) {
  o.destroying_ = true;
  RefreshAll(o);
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (auto* c = Raw(o.children_[i])) MarkDestroying(*c);
}

void World::Destroy(Behaviour* b) {
  if (!b || b->dead_) return;
  // Unlike an object, the behaviour is not marked here and counts as alive until the flush.
  // Queuing it twice does no harm, as the flush skips dead ones.
  destroy_behaviours_.push_back(b);
}

void World::DontDestroyOnLoad(GameObject& o) {
  if (Raw(o.parent_)) {
    log().Warning(fmt::format("DontDestroyOnLoad only works for root objects ({})", o.name));
    return;
  }
  // The flag goes on the whole tree, and CreateObject passes it on to children made later.
  std::vector<GameObject*> nodes;
  CollectSubtree(o, nodes);
  for (auto* n : nodes) n->kept_ = true;
}

// Lookups by tag skip inactive objects, while Find by path returns them.
static bool Findable(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroyed(); }

GameObject* World::FindWithTag(std::string_view tag) const {
  if (auto* list = objects_.tagged(tag))
    for (GameObject* o : *list)
      if (Findable(o)) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (auto* list = objects_.tagged(tag))
    for (GameObject* o : *list)
      if (Findable(o)) out.push_back(o);
  return out;
}

GameObject* World::Find(std::string_view path) const {
  GameObject* cur = nullptr;
  size_t start = 0;
  // For "a/b" the first pass takes "a" among the roots and moves start to 2; the second finds no
  // slash, takes "b" as a child and stops. The <= lets "a/" look for a child with an empty name.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!cur) {
      for (GameObject* o : objects_.roots())
        if (o && !o->destroying_ && o->name == part) {
          cur = o;
          break;
        }
    } else {
      cur = cur->FindChild(part);
    }
    if (!cur) return nullptr;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return cur;
}

// Returns a copy, so the caller may destroy or create roots while walking it.
std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_.roots())
    if (o && !o->destroying_) out.push_back(o);
  return out;
}

// ---------------------------------------------------------------- teardown

// Runs the last callbacks of a subtree; the memory goes once the whole flush is done.
void World::TearDown(GameObject& root, std::vector<GameObject*>& nodes) {
  // The list is shared by all the roots of a flush, so only the nodes added from here on belong to
  // this one.
  size_t first = nodes.size();
  CollectSubtree(root, nodes);
  for (size_t k = first; k < nodes.size(); ++k) {
    GameObject* n = nodes[k];
    for (size_t i = 0; i < n->behaviours_.size(); ++i) Retire(*n->behaviours_[i]);
  }
}

void World::Retire(Behaviour& b) {
  if (b.dead_) return;
  GameObject& o = *b.go_;
  LogSource source(b.typeName());
  // OnDisable goes only to a behaviour that is enabled on a live, active object, and OnDestroy
  // only to one that was awoken.
  if (o.live_ && o.active_in_hierarchy_ && b.awoken_ && b.enabled_) b.OnDisable();
  if (b.awoken_) b.OnDestroy();
  // Set after the callbacks; from here on later passes skip the behaviour, though its memory stays
  // until the flush ends.
  b.dead_ = true;
  ++o.components_version_;
  b.runnable_ = false;
  // The extra bit records that something was retired even if the behaviour has no callback bits:
  // 0x00 gives 0x80, which DropRetired can still detect.
  dead_callbacks_ |= b.callbacks_ | kRetiredSome;
}

// Everything destroyed in a frame goes in one pass over each list, so a frame that destroys
// many objects costs time in proportion to them, not to their square.
void World::FlushDestroyed() {
  if (destroy_queue_.empty() && destroy_behaviours_.empty()) return;
  std::vector<GameObject*> freed, parents, thinned;
  // An OnDisable or OnDestroy may destroy more, so rounds go on until both queues are empty. Each
  // round moves its queue out first, so new entries do not disturb the walk.
  while (!destroy_queue_.empty() || !destroy_behaviours_.empty()) {
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto* o : objects) {
      // Only a parent that survives needs its child list thinned.
      if (GameObject* p = Raw(o->parent_); p && !p->destroying_) parents.push_back(p);
      TearDown(*o, freed);
    }
    auto behaviours = std::move(destroy_behaviours_);
    destroy_behaviours_.clear();
    for (auto* b : behaviours) {
      if (b->dead_) continue;
      Retire(*b);
      thinned.push_back(b->go_);
    }
  }
  // The scheduler must let go of the dead behaviours before their memory is released below.
  DropRetired();
  auto dying = [this](ObjectHandle h) {
    GameObject* c = Raw(h);
    return !c || c->destroying_;
  };
  // Parents are thinned before anything is freed, since the test reads destroying_ from the child.
  // A parent destroyed in a later round is skipped, as it goes away itself.
  for (auto* p : parents)
    if (!p->destroying_) std::erase_if(p->children_, dying);
  for (auto* o : thinned)
    if (!o->destroying_) std::erase_if(o->behaviours_, [](auto& b) { return b->dead_; });
  for (auto* o : freed) objects_.Free(*o);
}

void World::DropRetired() {
  if (!(dead_callbacks_ & kRetiredSome)) return;
  // The collected bits tell the scheduler which callbacks the retired behaviours had.
  scheduler_.DropDead(dead_callbacks_);
  dead_callbacks_ = 0;
}

// ---------------------------------------------------------------- messages

namespace {
// Kept out of line: SendMessage stays as cheap as before while no trace is attached.
[[gnu::noinline]] void TraceMessage(World& world, GameObject& o, std::string_view op, const Arg& arg,
                                    bool open) {
  // Worked out in advance by asking each op whether it takes the argument, because the receivers
  // have not run yet.
  bool delivered = false;
  if (open)
    for (auto& b : o.behaviours())
      if (o.Owns(b.get(), b->instanceId()))
        if (const Op* fn = b->ops().find(op)) delivered |= fn->Takes(arg);
  // Generic because each kind of argument is traced as its own type; no argument and an empty
  // object reference both become null.
  auto trace = [&](auto value) {
    world.Trace("message_sent",
                {{"target", PathOf(o)}, {"name", std::string(op)}, {"arg", value}, {"delivered", delivered}});
  };
  switch (KindOf(arg)) {
    case ArgKind::None: trace(nullptr); break;
    case ArgKind::Int: trace(std::get<int>(arg)); break;
    case ArgKind::Float:  // as written: 0.1, not 0.10000000149011612
      trace(std::get<double>(ToValue(std::get<float>(arg)).v));
      break;
    case ArgKind::Bool: trace(std::get<bool>(arg)); break;
    case ArgKind::String: trace(std::get<std::string>(arg)); break;
    case ArgKind::Object: {
      GameObject* target = std::get<ObjectRef>(arg).get();
      if (target)
        trace(PathOf(*target));
      else
        trace(nullptr);
      break;
    }
  }
}
}  // namespace

bool World::SendMessage(GameObject& o, std::string_view op, const Arg& arg, bool require_receiver) {
  bool found = false;
  // An inactive or dying object receives nothing; with require_receiver set, that is logged as
  // having no receiver.
  bool open = o.active_in_hierarchy_ && !o.destroying_;
  // Announced before the receivers run, so that what they trace follows it.
  if (tracing()) TraceMessage(*this, o, op, arg, open);
  if (open) {
    // All behaviours that have the op are called, not just the first, and by index because a
    // receiver may add behaviours.
    for (size_t i = 0; i < o.behaviours_.size(); ++i) {
      Behaviour* b = o.behaviours_[i].get();
      if (b->dead_) continue;
      const Op* fn = b->ops_->find(op);
      if (!fn) continue;
      // Counts as found even if the argument does not fit: the mismatch is logged, and the result
      // is still true.
      found = true;
      if (!fn->Call(*b, arg))
        log().Error(fmt::format("SendMessage {} to {}: it takes {}, was given {}", op, o.name,
                               ArgKindName(fn->kind), ArgKindName(KindOf(arg))));
    }
  }
  if (!found && require_receiver)
    log().Error(fmt::format("SendMessage {} has no receiver on {}", op, o.name));
  return found;
}

// ---------------------------------------------------------------- delayed calls and routines

void World::Invoke(Behaviour& b, std::string_view name, double delay, double rate) {
  scheduler_.Invoke(b, name, delay, rate);
}
void World::CancelInvoke(Behaviour& b, std::string_view name) { scheduler_.CancelInvoke(b, name); }
bool World::IsInvoking(const Behaviour& b, std::string_view name) const { return scheduler_.IsInvoking(b, name); }
RoutineId World::StartRoutine(Behaviour& b, Routine r) { return scheduler_.StartRoutine(b, std::move(r)); }
void World::StopRoutine(Behaviour& b, RoutineId id) { scheduler_.StopRoutine(b, id); }
size_t World::RoutineCount() const { return scheduler_.RoutineCount(); }

// ---------------------------------------------------------------- frame

void World::SetTimeScale(float s) {
  // Traces the scale the scheduler holds after the call, not the argument.
  if (scheduler_.SetTimeScale(s)) Trace("time_scale", {{"value", scheduler_.timeScale()}});
}

// The lists do not change while they are walked: behaviours added now wait for the next
// frame, destroyed ones are only marked, and scene switches wait for the end of the frame.
void World::Step() {
  // Stays set until EndOfFrame has returned, so a LoadSceneNow from a last callback or from a
  // scene being built is queued instead of switching at once.
  in_frame_ = true;
  scheduler_.BeginFrame();
  // Pictures asked for in earlier frames, then downloads finished since the last frame,
  // complete before any behaviour runs.
  if (PictureDecoder* pictures = services_.find<PictureDecoder>()) {
    LogSource source("PictureDecoder");
    pictures->Deliver();
  }
  if (Http* http = services_.find<Http>()) {
    LogSource source("Http");
    http->Deliver();
  }
  if (AdNetwork* ads = services_.find<AdNetwork>()) {
    LogSource source("AdNetwork");
    ads->Deliver();
  }
  scenes_.Progress(frameCount());
  physics().Step(*this, deltaTime());
  scheduler_.RunStarts();
  scheduler_.RunUpdates();
  scheduler_.RunTimers();
  scheduler_.RunRoutines();
  scheduler_.RunLateUpdates();
  // The debug buttons' pass, only in worlds where something draws them.
  if (DebugGui* gui = services_.find<DebugGui>()) gui->Pass();
  EndOfFrame();
  in_frame_ = false;
}

void World::StepFrames(long n) {
  for (long i = 0; i < n; ++i) Step();
}

void World::StepSeconds(double seconds) {
  // Rounds up to whole frames; the small amount taken off absorbs rounding in the division. At 60
  // frames a second, 0.5 s is 30 frames and 0.51 s (30.6) is 31.
  long n = static_cast<long>(std::ceil(seconds / frameSeconds() - 1e-6));
  StepFrames(n);
}

void World::EndOfFrame() {
  input().EndFrame();  // what was fed before this frame has now been seen by it
  // The flush comes before the switch, so this frame's destroyed objects get their last callbacks
  // before the next scene is built.
  FlushDestroyed();
  if (const Scene* s = scenes_.Due()) SwitchScene(*s);
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, int build_index, SceneBuilder build) {
  scenes_.Register(std::move(name), build_index, std::move(build));
}

bool World::HasScene(std::string_view name) const { return scenes_.Find(name) != nullptr; }

bool World::LoadScene(std::string_view name) {
  const Scene* s = scenes_.Find(name);
  if (!s) {
    log().Error(fmt::format("Scene '{}' is not registered", name));
    return false;
  }
  // Only a request: the switch is made in EndOfFrame, so a call made between frames takes effect
  // at the end of a later Step.
  scenes_.Request(*s);
  return true;
}

bool World::LoadScene(int build_index) {
  if (const Scene* s = scenes_.FindIndex(build_index)) return LoadScene(s->name);
  log().Error(fmt::format("No scene has build index {}", build_index));
  return false;
}

void World::LoadSceneNow(std::string_view name) {
  const Scene* s = scenes_.Find(name);
  if (!s) {
    log().Error(fmt::format("Scene '{}' is not registered", name));
    return;
  }
  if (in_frame_ || switching_) {
    log().Warning(fmt::format("LoadSceneNow {} inside a frame: the switch waits for the end of the frame", name));
    scenes_.Request(*s);
    return;
  }
  SwitchScene(*s);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  if (const Scene* s = scenes_.Find(name)) return scenes_.StartAsync(*s, frameCount());
  log().Error(fmt::format("Scene '{}' is not registered", name));
  // An unknown name still gets an operation, already done, so code waiting on it does not wait
  // forever.
  auto op = std::make_shared<AsyncOperation>();
  op->scene = std::string(name);
  op->startedFrame = frameCount();
  op->isDone = true;  // nothing to wait for
  return op;
}

void World::SwitchScene(const Scene& s) {
  scenes_.Begin();
  // Covers switches made outside Step too: a LoadSceneNow from a teardown callback, the builder or
  // a first Awake is then queued and does not start a switch inside this one.
  switching_ = true;
  // Looking at roots is enough, because destroying one marks everything below it.
  for (auto* o : Roots())
    if (!o->kept_) Destroy(o);
  // Flushed at once, so the old scene's last callbacks are over before the new scene is activated
  // and built.
  FlushDestroyed();
  scenes_.Activate(s);
  // Announced before the build, so what the new scene's objects trace as they wake follows it.
  Trace("scene_loaded", {{"name", s.name}, {"index", s.index}});
  // The batch lets the whole scene exist before its first Awake, so objects can find each other
  // there.
  BeginBuild();
  s.build(*this);
  EndBuild();
  switching_ = false;
}

void World::Trace(std::string_view event, std::initializer_list<TraceField> fields) {
  // The event only points at the caller's fields, which last for this call; a sink that keeps them
  // has to copy them.
  if (traceSink) traceSink->Write(TraceEvent{event, frameCount(), fields.begin(), fields.size()});
}

void World::Trace(std::string_view event, const std::vector<TraceField>& fields) {
  if (traceSink) traceSink->Write(TraceEvent{event, frameCount(), fields.data(), fields.size()});
}

}  // namespace ws
