/*
 * Turns hits into a single death. ApplyHit scales a bullet's damage and passes it to ApplyDamage,
 * which sets dead on the blow that empties the hit points. Timed calls then lead through
 * DeathComplete to RemoveBody.
 */
#include "platform/kit/EnemyDamage.h"

#include "platform/kit/EnemyController.h"
#include "platform/physics/Collider.h"

namespace ws {

namespace {
// A fallen soldier stops catching bullets meant for the ones behind him.
void DisableColliders(GameObject& o) {
  for (auto* c : o.GetComponents<Collider>()) c->set_enabled(false);
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* child = o.child(i)) DisableColliders(*child);
}
}  // namespace

void EnemyDamage::OnEnable() {
  if (auto* w = world().FindWithTag("wavesystem")) waveSystem = *w;
}

void EnemyDamage::ApplyDamage(float damage) {
  if (dead || damage <= 0) return;
  hitPoints -= damage;
  if (hitPoints > 0) return;
  hitPoints = 0;
  dead = true;
  if (auto* mind = GetComponent<EnemyController>()) mind->set_enabled(false);
  DisableColliders(gameObject());
  SendMessage("PlaySound", {}, false);
  Invoke("DeathComplete", deathSeconds);
}

void EnemyDamage::ApplyHit(float damage, Vector3 point) {
  const bool head = point.y - transform().position().y >= headHeight;
  // Read before the damage lands, so a head shot counts as the kill when this very hit turned dead
  // true: 50 to the head becomes 100 and fells a fresh soldier.
  const bool was_dead = dead;
  ApplyDamage(head ? damage * headShotMultiplier : damage);
  if (!head || was_dead || !dead) return;
  killedByHeadShot = true;
  if (auto* w = waveSystem.get()) w->SendMessage("EnemyHeadShot", {}, false);
}

void EnemyDamage::DeathComplete() {
  // DeathComplete can also be called by name, so the flag keeps a second call from reporting the
  // death twice.
  if (death_reported_) return;
  death_reported_ = true;
  if (auto* w = waveSystem.get()) w->SendMessage("EnemyDiedNew", {}, false);
  Invoke("RemoveBody", corpseSeconds);
}

void EnemyDamage::RemoveBody() { world().Destroy(&gameObject()); }

}  // namespace ws
