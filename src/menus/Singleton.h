#pragma once
// One live instance of a behaviour at a time, reached through Instance(world). A class takes
// it on as a second base next to Behaviour:
//   class game_data : public Behaviour, public Singleton<game_data> { ... };
// The instance lives in a static reference that every new World clears, so a run or a test
// never sees an instance of another world.
#include <string>
#include <vector>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

template <class T>
class Singleton {
 public:
  inline static Ref<T> mInstance;

  static T* Instance(World& world) {
    (void)registered_;
    if (T* live = mInstance.get()) return live;
    const std::string name = OpTableOf<T>().typeName();
    std::vector<T*> found;
    for (GameObject* root : world.Roots()) Collect(*root, found);
    if (found.size() == 1) {
      mInstance = found.front();
      found.front()->gameObject().name = name;
      return found.front();
    }
    if (found.size() > 1) {
      world.log().Error("You have more than one " + name +
                        " in the scene. You only need 1, it's a singleton!");
      for (T* t : found) world.Destroy(&t->gameObject());
    }
    GameObject& o = world.CreateObject(name);
    T& made = o.AddComponent<T>();
    world.DontDestroyOnLoad(o);
    mInstance = &made;
    return &made;
  }
  static void set_Instance(T* instance) { mInstance = instance; }

 private:
  // Every T on objects active in the hierarchy, as a find by type sees them.
  static void Collect(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (T* t : o.template GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i)) Collect(*c, out);
  }
  static void ResetStatics() { mInstance = {}; }
  inline static const bool registered_ = StaticResets::Add(&Singleton::ResetStatics);
};

}  // namespace ws
