#pragma once
// The registered scenes, the one that is active, and a switch or background load waiting for
// the end of a frame. The world does the switching itself (teardown, build, wake).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class World;

// A background scene load. Progress climbs to 0.9 ("ready") over several frames; the switch
// happens at the end of the frame in which it is ready and activation is allowed.
struct AsyncOperation {
  std::string scene;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  long startedFrame = 0;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  struct Scene {
    std::string name;
    int index;
    Builder build;
  };

  explicit SceneManager(float load_step) : load_step_(load_step) {}

  void Register(std::string name, int build_index, Builder build);
  const Scene* Find(std::string_view name) const;
  const Scene* FindIndex(int build_index) const;

  void Request(const Scene& s) { requested_ = &s; }
  std::shared_ptr<AsyncOperation> StartAsync(const Scene& s, long frame);
  void Progress(long frame);  // once per frame: a background load climbs
  // The scene to switch to at the end of this frame, if any.
  const Scene* Due();
  // A switch to s begins: the request and a background load are answered. The old scene is
  // torn down still active; Activate follows.
  void Begin();
  void Activate(const Scene& s) { active_ = {s.name, s.index}; }

  SceneInfo active() const { return active_; }
  void set_loadStep(float s) { load_step_ = s; }

 private:
  // Each scene on its own, so a waiting request can point at one while scenes are added.
  std::vector<std::unique_ptr<Scene>> scenes_;
  const Scene* requested_ = nullptr;
  std::shared_ptr<AsyncOperation> async_;
  SceneInfo active_;
  float load_step_;
};

}  // namespace ws
