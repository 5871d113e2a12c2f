#include "level/EnemyDeathSystem.h"

#include "platform/Random.h"

namespace ws {

namespace {
constexpr double kEffectDelay = 1.5;  // the body has settled by then
}

void EnemyDeathSystem::Start() {
  AS = GetComponent<AudioSource>();
  if (AudioSource* source = AS.get(); source && !DieClips.empty())
    source->clip = DieClips[world().random().Range(0, static_cast<int>(DieClips.size()))];
}

void EnemyDeathSystem::PlaySound() {
  Invoke("particleSpawn", kEffectDelay);
  if (AudioSource* source = AS.get(); source && !DieClips.empty()) source->Play();
}

void EnemyDeathSystem::particleSpawn() {
  if (!ps) return;
  Transform& self = transform();
  GameObject& effect = world().Instantiate(ps, self.position());
  Transform& t = effect.transform();
  // Start from the spine so the effect lands under the body wherever the fall left it.
  if (GameObject* bone = spineBone.get()) {
    t.SetParent(&bone->transform(), false);
    t.set_position(bone->transform().position());
    t.set_rotation(Quaternion::identity());
  }
  t.SetParent(&self, true);
  Vector3 p = t.position();
  t.set_position({p.x, self.position().y, p.z});
}

}  // namespace ws
