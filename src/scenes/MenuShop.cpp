/*
 * Builds the weapon shop's two panels and the weapon's stand from the weapons content, and later
 * carries the bought upgrades over to a level's player. BuildWeaponShop makes the upgrade panel
 * with one view per weapon, then the selection panel, and points the two panels' components at
 * each other. The buttons reach those components through operations bound by name.
 * SetShopShortOfCoinsPanel runs on the finished panels. ApplyWeaponUpgrades belongs to the level:
 * it shares no objects with the panels, just the saved selection, game_data and the same content.
 */
#include "scenes/MenuShop.h"

#include <fmt/format.h>

#include "hud/show_values.h"
#include "menus/WeaponsContent.h"
#include "menus/game_data.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/kit/WeaponZoom.h"
#include "menus/bar_fill.h"
#include "menus/clip_size_controller.h"
#include "menus/guns.h"
#include "menus/inventory.h"
#include "menus/weapon_selection.h"
#include "menus/weapons_upgrade.h"
#include "platform/Binding.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "scene/Nl_DragObject.h"
#include "scene/ObjectsEnablingOrDisabling.h"
#include "scene/RotatingCharacters.h"
#include "scene/rotate.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneLooks.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

using namespace scene_ui;

// The selection panel's look at one weapon: owned or for sale, and its levels.
GameObject& WeaponView(World& world, GameObject& parent, weapon_selection& sel, const ShopWeaponData& w) {
  GameObject& view = Element(world, fmt::format("Weapon{}", w.number), &parent);
  ValueLabel(world, "Name", &view, w.name);
  auto& overlay = view.AddComponent<guns>();
  overlay.this_weapon_no = w.number;

  GameObject& locked = Element(world, "Locked", &view);
  Text& price = ValueLabel(world, "Price", &locked, w.price ? std::to_string(*w.price) : std::string());
  Button& buy = MakeButton(world, "BuyButton", &locked, "Buy");
  // The press hands buy_weapon the object of the price label instead of a weapon number, so the
  // label has to be made before this line.
  Bind(buy, sel, "buy_weapon", ObjectRef(price.gameObject()));
  // A weapon the content puts off sale shows locked, without a way to buy it.
  if (!w.price) buy.gameObject().SetActive(false);
  overlay.locked_obj = locked;

  GameObject& owned = Element(world, "Owned", &view);
  Button& upgrade = MakeButton(world, "UpgradeButton", &owned, "Upgrade");
  Bind(upgrade, sel, "upgrade_btn_pressed", w.number);
  overlay.unlocked_obj = owned;

  // A weapon without a clip size upgrade in the content gets no blips, and neither price nor
  // button for them.
  if (const UpgradeData* u = w.Upgrade(keys::kStatClipsize)) {
    GameObject& clip = Element(world, "ClipSize", &view);
    auto& blips = clip.AddComponent<clip_size_controller>();
    blips.weapon_number = w.number;
    blips.initial_value = u->initial;
    blips.final_value = u->final;
    blips.upgrade_prices = u->prices;
    // The empty entry at index 0 lets blip i sit at index i: a final value of 5 gives six entries,
    // with "Blip1" to "Blip5" at 1 to 5.
    blips.blips.emplace_back();
    for (int i = 1; i <= u->final; ++i) blips.blips.emplace_back(Picture(world, fmt::format("Blip{}", i), &clip).gameObject());
    blips.upgrade_price_text = ValueLabel(world, "Price", &clip, "");
    Button& go = MakeButton(world, "UpgradeButton", &clip, "Upgrade");
    // Same operation and number as the button under "Owned", so both presses ask the panel for the
    // same thing.
    Bind(go, sel, "upgrade_btn_pressed", w.number);
    blips.upgrade_btn = go.gameObject();
  }
  // The stat key does three jobs: it looks up the upgrade, names the holder object and tells
  // bar_fill which value to show. These bars have no button; buying happens in the upgrade view.
  for (const char* stat : {keys::kStatDamage, keys::kStatZoom}) {
    const UpgradeData* u = w.Upgrade(stat);
    if (!u) continue;
    GameObject& holder = Element(world, fmt::format("{}Bar", stat), &view);
    auto& bar = holder.AddComponent<bar_fill>();
    bar.inventory_name = stat;
    bar.weapon_number = w.number;
    bar.initial_value = u->initial;
    bar.final_value = u->final;
    bar.bar_image = Picture(world, "Bar", &holder, 0);
  }
  view.SetActive(false);
  return view;
}

// The upgrade panel's look at one weapon: a bar with a buy button per stat.
GameObject& UpgradeView(World& world, GameObject& parent, const ShopWeaponData& w) {
  GameObject& view = Element(world, fmt::format("View{}", w.number), &parent);
  ValueLabel(world, "Name", &view, w.name);
  for (const UpgradeData& u : w.upgrades) {
    GameObject& holder = Element(world, u.stat, &view);
    auto& bar = holder.AddComponent<inventory>();
    bar.inventory_name = u.stat;
    bar.weapon_number = w.number;
    bar.initial_value = u.initial;
    bar.final_value = u.final;
    bar.upgrade_prices = u.prices;
    bar.upgrade_price_text = ValueLabel(world, "Price", &holder, "");
    bar.bar_image = Picture(world, "Bar", &holder, 0);
    Button& buy = MakeButton(world, "BuyButton", &holder, "Upgrade");
    // The bar takes the press itself, without an argument, because it already holds its stat,
    // weapon number and prices. The selection panel's buttons go to the panel's component instead.
    Bind(buy, bar, "upgrade_pressed");
    bar.upgrade_btn = buy.gameObject();
  }
  view.SetActive(false);
  return view;
}

// The weapon on its stand in front of the menu's camera: it turns by itself, a drag across the
// selection panel turns it further, and on a desktop Left Alt with the right button carries it
// (a kinematic body, so it stays where it is let go). Shown only with the selection panel.
GameObject& WeaponStand(World& world, GameObject& panel) {
  // Created without a parent, so it is no child of the panel and does not hide along with it. The
  // ObjectsEnablingOrDisabling added below ties the two together.
  GameObject& stand = world.CreateObject("WeaponStand");
  stand.transform().set_position({1.6f, -0.8f, 2.8f});  // beside the panel's column of buttons
  scene_looks::ShapeObject(world, "Base", &stand, Shape::Box, {0.9f, 0.08f, 0.9f}, {0.2f, 0.22f, 0.26f, 1});
  GameObject& turntable = world.CreateObject("Turntable", &stand);
  turntable.transform().set_localPosition({0, 0.3f, 0});
  turntable.AddComponent<rotate>().speed = 1;  // a degree a frame
  const Vector3 size{0.14f, 0.24f, 0.9f};
  GameObject& model =
      scene_looks::ShapeObject(world, "Model", &turntable, Shape::Box, size, {0.24f, 0.25f, 0.27f, 1});
  // The collider takes the same size as the drawn box, so what can be grabbed matches what is
  // seen. Change both through `size`.
  model.AddComponent<Collider>(ColliderShape::Box).size = size;
  model.AddComponent<Rigidbody>().isKinematic = true;
  model.AddComponent<Nl_DragObject>();

  GameObject& area = Element(world, "TurnArea", &panel);
  area.AddComponent<Image>().color = {0, 0, 0, 0};  // an invisible target for the drag
  // The drag turns the turntable, not the model, so the base, which is the turntable's sibling,
  // stays still.
  area.AddComponent<RotatingCharacters>().Character = turntable;

  auto& with_panel = panel.AddComponent<ObjectsEnablingOrDisabling>();
  with_panel.EnableWithThis = stand;
  with_panel.NeedOnDisable = true;
  // Starts hidden to agree with the panel, which BuildWeaponShop hides once it is filled.
  stand.SetActive(false);
  return stand;
}

}  // namespace

GameObject& BuildWeaponShop(World& world, GameObject& canvas) {
  const WeaponsContent& content = world.service<WeaponsContentSource>().Get(world.log());

  GameObject& upgrade_panel = Element(world, kWeaponUpgradePanel, &canvas);
  auto& up = upgrade_panel.AddComponent<weapons_upgrade>();
  CoinsLabel(world, "Balance", upgrade_panel);
  GameObject& views = Element(world, "Views", &upgrade_panel);
  // The empty first entry shifts the list by one, so weapon 1 is at index 1. Nothing here sorts or
  // fills gaps: number and index agree as long as the content lists its weapons as 1, 2, 3 and so
  // on.
  up.guns.emplace_back();
  for (const ShopWeaponData& w : content.weapons) up.guns.emplace_back(UpgradeView(world, views, w));
  Bind(MakeButton(world, "BackButton", &upgrade_panel, "Back"), up, "back_pressed");

  GameObject& panel = Element(world, kWeaponSelectionPanel, &canvas);
  auto& sel = panel.AddComponent<weapon_selection>();
  WeaponStand(world, panel);  // first, so the panel's buttons lie over its drag area
  CoinsLabel(world, "Balance", panel);
  GameObject& weapons = Element(world, "Weapons", &panel);
  GameObject& markers = Element(world, "Markers", &panel);
  sel.guns.emplace_back();
  // Padded like `guns`, and filled in the same pass below, so one index gives a weapon's view and
  // its marker.
  sel.guns_activated_blip.emplace_back();
  for (const ShopWeaponData& w : content.weapons) {
    sel.guns.emplace_back(WeaponView(world, weapons, sel, w));
    GameObject& marker = Picture(world, fmt::format("Marker{}", w.number), &markers).gameObject();
    marker.SetActive(false);
    sel.guns_activated_blip.emplace_back(marker);
  }
  Bind(MakeButton(world, "PrevButton", &panel, "<"), sel, "prev_weapon_btn_click");
  Bind(MakeButton(world, "NextButton", &panel, ">"), sel, "next_weapon_btn_click");
  Bind(MakeButton(world, "PlayButton", &panel, "Play"), sel, "next_pressed");
  Bind(MakeButton(world, "BackButton", &panel, "Back"), sel, "back_pressed");
  sel.upgrade_panel = upgrade_panel;
  sel.loading_panel = ObjectRef(world.Find("LoadingPanel"));
  up.weapons_selection_panel = panel;

  upgrade_panel.SetActive(false);
  panel.SetActive(false);
  return panel;
}

// Run this once per built player: the gun's current damage is the base, so a second call would
// start from the already raised figure.
void ApplyWeaponUpgrades(World& world, GameObject& player) {
  const WeaponsContent& content = world.service<WeaponsContentSource>().Get(world.log());
  const game_data* data = game_data::Instance(world);
  // Read without the first-read default: the level does not write the shop's keys.
  const int selected = world.prefs().GetInt(keys::kWeaponSel1, keys::defaults::kWeaponSel1);
  // The saved number indexes the switcher's list as it is, without the shop lists' empty first
  // entry. With 3 guns, 0 to 2 pass; -1, 3 or an empty slot leaves the damage as built.
  if (auto* switcher = player.GetComponentInChildren<WeaponSwitcher>(true);
      switcher && selected >= 0 && static_cast<size_t>(selected) < switcher->weapons.size()) {
    if (Weapon* gun = switcher->weapons[selected].get()) {
      const float base = gun->damage;
      gun->damage = content.Damage(base, data->ist_damage);
      // Sent only when a gun was changed. The zoom level is reported here, but the field of view
      // is set below, whether or not a gun was found.
      world.Trace("weapon_upgrades_applied", {{"weapon", selected},
                                              {"damage_level", data->ist_damage},
                                              {"damage", gun->damage},
                                              {"zoom_level", data->zoom}});
    }
  }
  if (auto* zoom = player.GetComponentInChildren<WeaponZoom>(true))
    zoom->zoomedFieldOfView = content.ZoomedFieldOfView(data->zoom);
}

// Call it after BuildWeaponShop, since it reaches just the bars that exist by then. The selection
// panel has one component to set, while the upgrade bars sit deep in the views and have to be
// searched for.
void SetShopShortOfCoinsPanel(GameObject& selection_panel, GameObject& upgrade_panel, GameObject& short_panel) {
  if (auto* sel = selection_panel.GetComponent<weapon_selection>()) sel->not_enough_coinobj = short_panel;
  std::vector<GameObject*> open{&upgrade_panel};
  // Walks the whole tree with its own stack, the panel first and then its children, going by child
  // index so that hidden views are visited too. The order does not matter, as each bar gets the
  // same panel.
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    for (inventory* bar : o->GetComponents<inventory>()) bar->not_enough_coinobj = short_panel;
    for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
  }
}

}  // namespace ws
