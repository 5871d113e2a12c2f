#pragma once
// One run of the game. The world owns the object table (handles, tags, lookups), the
// scheduler (clock, frame lists, delayed calls, routines), the scenes and the services, and
// does the lifecycle work that ties them together: waking, activation, destroy, scene switch.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectTable.h"
#include "platform/SceneManager.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/SlabPool.h"
#include "platform/Trace.h"

namespace ws {

// A recipe for an object tree. Copying it runs the recipe on a fresh root object.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

struct WorldOptions {
  WorldOptions();
  WorldOptions(WorldOptions&&) noexcept;
  WorldOptions& operator=(WorldOptions&&) noexcept;
  ~WorldOptions();
  std::unique_ptr<SettingsStore> store;  // an in-memory store when empty
  uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  float loadProgressStep = 0.25f;      // per frame, while a background load climbs to 0.9
};

class World {
 public:
  explicit World(WorldOptions options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // ---- objects
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Get(ObjectHandle h) const;
  // Marks the object and its children destroyed now (handles read empty at once); they are
  // torn down at the end of the frame.
  void Destroy(GameObject* o);
  void Destroy(Behaviour* b);
  void DontDestroyOnLoad(GameObject& o);
  GameObject& Instantiate(const Template& t, Vector3 position = {}, Quaternion rotation = {},
                          GameObject* parent = nullptr);

  // Objects built inside a batch wake together when the batch ends, root by root.
  void BeginBuild() { ++building_; }
  void EndBuild();

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* o : objects_.roots())
      if (o && !o->destroyed())
        if (auto* t = o->GetComponentInChildren<T>(false)) return t;
    return nullptr;
  }
  // "a/b/c": a root named a, its child b, its child c. Inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> Roots() const;
  GameObject* MainCamera() const { return FindWithTag("MainCamera"); }
  size_t ObjectCount() const { return objects_.liveCount(); }

  // ---- time
  double time() const { return scheduler_.time(); }
  double unscaledTime() const { return scheduler_.unscaledTime(); }
  double deltaTime() const { return scheduler_.deltaTime(); }
  double unscaledDeltaTime() const { return scheduler_.unscaledDeltaTime(); }
  double frameSeconds() const { return scheduler_.frameSeconds(); }
  long frameCount() const { return scheduler_.frameCount(); }
  float timeScale() const { return scheduler_.timeScale(); }
  void SetTimeScale(float s);
  double audioTime() const { return scheduler_.unscaledTime(); }  // audio runs on real time

  void Step();                       // one frame
  void StepFrames(long n);
  void StepSeconds(double seconds);  // frames of game-loop time, whatever the time scale

  // ---- scenes
  using SceneBuilder = SceneManager::Builder;
  void RegisterScene(std::string name, int build_index, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  bool LoadScene(std::string_view name);  // switches at the end of the frame
  bool LoadScene(int build_index);
  // For runners and tests before the first frame. Called inside a frame (or while a scene is
  // being built) it waits for the end of the frame like LoadScene, so no walk loses its list.
  void LoadSceneNow(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  SceneInfo ActiveScene() const { return scenes_.active(); }
  void set_loadProgressStep(float s) { scenes_.set_loadStep(s); }

  // ---- messages
  bool SendMessage(GameObject& o, std::string_view op, const Arg& arg = {}, bool require_receiver = true);

  // ---- services (each service's own header says what it can do)
  SettingsStore& prefs() { return services_.prefs(); }
  Log& log() { return services_.log(); }
  Random& random() { return services_.random(); }
  Input& input() { return services_.input(); }
  Application& app() { return services_.app(); }
  Physics& physics() { return services_.physics(); }
  template <class T>
  T& service() { return services_.get<T>(); }
  // The service when something has made or set it; null otherwise (nothing is made).
  template <class T>
  T* FindService() const {
    return services_.find<T>();
  }
  template <class T>
  void set_service(std::shared_ptr<T> s) {
    services_.set<T>(std::move(s));
  }

  // ---- event trace (platform/TraceJson.h has sinks that write or keep JSON)
  TraceSink* traceSink = nullptr;  // not owned; nothing is traced while it is null
  bool tracing() const { return traceSink != nullptr; }
  // Hands {event, frame, fields...} to the sink, when one is attached.
  void Trace(std::string_view event, std::initializer_list<TraceField> fields = {});
  void Trace(std::string_view event, const std::vector<TraceField>& fields);

  // ---- used by Behaviour
  void Invoke(Behaviour& b, std::string_view name, double delay, double rate);
  void CancelInvoke(Behaviour& b, std::string_view name);  // empty name: all
  bool IsInvoking(const Behaviour& b, std::string_view name) const;
  RoutineId StartRoutine(Behaviour& b, Routine r);
  void StopRoutine(Behaviour& b, RoutineId id);  // 0: all of b's
  size_t RoutineCount() const;
  void OnBehaviourEnabled(Behaviour& b, bool on);

 private:
  friend class GameObject;
  friend class Transform;
  friend struct BehaviourDeleter;
  using Scene = SceneManager::Scene;

  void Attach(GameObject& o, BehaviourPtr b, uint8_t callbacks, const OpTable* ops);
  void Reparent(GameObject& o, GameObject* parent);
  void IndexTag(GameObject& o) { objects_.Tag(o); }
  void EndOfFrame();
  void FlushDestroyed();
  void TearDown(GameObject& root, std::vector<GameObject*>& nodes);
  void Retire(Behaviour& b);
  void DropRetired();
  void SwitchScene(const Scene& s);
  void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
  void MarkDestroying(GameObject& o);
  void RunEnable(GameObject& o, bool only_unawoken = false);
  void RunDisable(GameObject& o);
  void UpdateActivity(GameObject& o);
  GameObject* Raw(ObjectHandle h) const;
  static void RefreshAll(GameObject& o);

  Services services_;
  Scheduler scheduler_;
  SlabPool pool_;  // before the objects: their behaviours give memory back to it
  ObjectTable objects_;
  std::vector<GameObject*> destroy_queue_;
  std::vector<Behaviour*> destroy_behaviours_;
  static constexpr uint8_t kRetiredSome = 0x80;
  uint8_t dead_callbacks_ = 0;  // callback bits of behaviours retired since the last flush
  SceneManager scenes_;
  std::vector<ObjectHandle> build_roots_;
  int building_ = 0;
  bool in_frame_ = false;  // inside Step: the walks hold their lists
  bool switching_ = false;
  uint32_t next_behaviour_id_ = 1;
};

}  // namespace ws
