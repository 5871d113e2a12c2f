#include "level/SoldierUniform.h"

#include "level/EnemyWaveSystem.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeRenderer.h"

namespace ws {

const SoldierUniform::Scheme& SoldierUniform::SchemeOf(int i) {
  static const Scheme kSchemes[SoldierUniform::kSchemes] = {
      // Red: reads on the green, grey and sand grounds alike.
      {{0.72f, 0.2f, 0.16f, 1}, {0.6f, 0.16f, 0.13f, 1}, {0.3f, 0.12f, 0.1f, 1}, {0.3f, 0.12f, 0.1f, 1}},
      // Olive drab with a tan helmet.
      {{0.4f, 0.42f, 0.22f, 1}, {0.34f, 0.36f, 0.19f, 1}, {0.26f, 0.25f, 0.16f, 1}, {0.62f, 0.53f, 0.36f, 1}},
      // Navy.
      {{0.2f, 0.28f, 0.52f, 1}, {0.17f, 0.24f, 0.45f, 1}, {0.12f, 0.14f, 0.22f, 1}, {0.1f, 0.12f, 0.2f, 1}},
      // Black with a red beret-coloured helmet: the wave's hard men.
      {{0.15f, 0.15f, 0.16f, 1}, {0.13f, 0.13f, 0.14f, 1}, {0.27f, 0.24f, 0.21f, 1}, {0.55f, 0.1f, 0.08f, 1}},
  };
  return kSchemes[((i % SoldierUniform::kSchemes) + SoldierUniform::kSchemes) % SoldierUniform::kSchemes];
}

void SoldierUniform::Start() {
  if (!IsOnScreen(world())) {
    set_enabled(false);
    return;
  }
  if (scheme < 0) {
    // A wave wears one uniform, every third man of it the next one.
    scheme = 0;
    if (auto* waves = world().FindObjectOfType<EnemyWaveSystem>()) {
      const int in_wave = static_cast<int>(waves->EnemySpawned.size());
      scheme = waves->WaveSpawned + (in_wave % 3 == 2 ? 1 : 0);
    }
  }
  Paint(gameObject(), SchemeOf(scheme));
}

void SoldierUniform::Paint(GameObject& o, const Scheme& s) {
  if (auto* shape = o.GetComponent<ShapeRenderer>()) {
    if (o.name == "Torso") shape->color = s.jacket;
    else if (o.name == "Arm") shape->color = s.sleeve;
    else if (o.name == "Leg") shape->color = s.trousers;
    else if (o.name == "Helmet") shape->color = s.helmet;
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) Paint(*c, s);
}

}  // namespace ws
