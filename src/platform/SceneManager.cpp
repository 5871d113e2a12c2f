/*
 * Holds the registered scenes and works out which one is due to load. An asynchronous load runs
 * from StartAsync through Progress to Due, and Begin then marks it finished.
 */
#include "platform/SceneManager.h"

#include <algorithm>

namespace ws {

void SceneManager::Register(std::string name, int build_index, Builder build) {
  // Each scene has its own allocation, so pointers from Find survive growth of the vector.
  scenes_.push_back(std::make_unique<Scene>(Scene{std::move(name), build_index, std::move(build)}));
}

const SceneManager::Scene* SceneManager::Find(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name == name) return s.get();
  return nullptr;
}

const SceneManager::Scene* SceneManager::FindIndex(int build_index) const {
  for (auto& s : scenes_)
    if (s->index == build_index) return s.get();
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const Scene& s, long frame) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene = s.name;
  op->startedFrame = frame;
  async_ = op;
  return op;
}

void SceneManager::Progress(long frame) {
  if (!async_ || async_->isDone) return;
  long k = frame - async_->startedFrame;
  // Loading stops at 0.9 and Begin supplies the rest: a step of 0.25 gives 0.25, 0.5, 0.75, 0.9.
  async_->progress = load_step_ <= 0 ? 0.9f : std::min(0.9f, static_cast<float>(k) * load_step_);
}

const SceneManager::Scene* SceneManager::Due() {
  // A scene already requested takes precedence over the asynchronous one.
  if (!requested_ && async_ && !async_->isDone && async_->progress >= 0.9f && async_->allowSceneActivation)
    requested_ = Find(async_->scene);
  return requested_;
}

void SceneManager::Begin() {
  requested_ = nullptr;
  if (async_) {
    // Set before the reset so that others holding the operation see it complete.
    async_->progress = 1.0f;
    async_->isDone = true;
    async_.reset();
  }
}

}  // namespace ws
