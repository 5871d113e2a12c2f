#pragma once
// The in-level interface on the object tagged "ingamegui", one behaviour with two sides: the
// combat side (set-up, auto-shoot, read-outs, countdown, pause, the item buttons) in
// InGameGUI_combat.cpp and the level-end side (result screens, coins, gifts, rewards) in
// InGameGUI_end.cpp.
#include <vector>

#include "ads/AdTypes.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class EnemyWaveSystem;
class GameManager;
class MakeCrossHairRed;
class game_starter;
class store_item_controller;

class InGameGUI : public Behaviour {
 public:
  // ---- combat side: fields in the order the HUD and item rules list them
  int Mode = 0;  // 0 playing, 1 paused, 2 level over
  int level_no = 0;
  Ref<GameManager> manager_script;
  Ref<store_item_controller> store_controller;
  ObjectRef ads_obj;
  Ref<EnemyWaveSystem> WaveSystem;
  ObjectRef GamePlayCanvas, GamePLayUiCanvas;
  ObjectRef ingame_penel;
  ObjectRef pause_panel;
  ObjectRef loading_obj;
  Ref<Image> health_image;
  Ref<Text> health_value_count;
  Ref<Text> enemies_killed_count, head_shot_count_text;
  Ref<Text> game_end_enimies_killed_count;
  float time_remain = 0;
  Ref<Text> time_remain_text;
  ObjectRef Radar;
  Ref<MakeCrossHairRed> AutoSHootScript;
  bool Active = false;
  std::shared_ptr<const Sprite> OnAutoShootSprite, OffAutoShootSprite;
  Ref<Image> AutoShootImage;
  // the item buttons
  int total_air_strikes = 0, total_medic_packs = 0, total_shields = 0;
  Ref<Text> air_strike_count, medi_kit_count;
  ObjectRef store_panel;

  // ---- level-end side: fields the combat side does not already declare
  bool is_game_ended = false;
  bool game_status = false;
  int soldier_killed = 0, head_shot_count = 0;
  int infantry_units_killed = 0;
  int heli_destroyed = 0;
  int total_coins = 0;
  ObjectRef Weapons;
  Ref<game_starter> StarterScript;
  ObjectRef scrath_panel;
  ObjectRef level_success_panel, level_fail_panel;
  Ref<Text> game_end_total_coins, double_coins_text;
  std::vector<ObjectRef> GiftWeaponPanel;
  ObjectRef ArmourUpgradedPanel;
  ObjectRef InGameCanvas;
  ObjectRef want_to_rate, rate_us_panel, share_us_panel, share_added_coins, doubled_panel, reward_panel,
      not_enough_panel;

  // ---- combat side operations
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void GetAutoShootFromPref();
  void AutoShootButtonPressed();
  void health_changes(int overall_damage);
  void update_soldier_killed();
  void update_time_gui();
  void paused_btn_pressed();
  void resume_pressed();
  void restart_btn_pressed();
  void home_btn_pressed();
  void refresh_values();
  void start_play();
  // the item buttons
  void air_strike_pressed();
  void medi_kit_pressed();
  void set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value);
  // the ad helpers, shared with the level-end side
  void show_ad_with_date_checker(INTERSTITIALTYPE type);
  void show_ad_without_date_checker(INTERSTITIALTYPE type);
  void Show_Banner(BANNERTYPE type);
  void Hide_Banner();

  static constexpr int kMedicKitBelow = 80;  // a kit is used only under this much health
  // The stars a level won with `health` left earns: three from two thirds of it, two from a
  // third, one below.
  static int stars_for_health(int health) { return health >= 67 ? 3 : health >= 34 ? 2 : 1; }
  static constexpr float kRedAtSeconds = 10;

  // ---- level-end side operations
  void game_is_ended(bool status);
  void calculate_scores();
  void make_game_end_mode();
  void next_button_pressed();
  void buy_button_pressed();
  void reward_video_add_coins();
  void share_game();
  void simple_share();
  void share_close_btn();
  void ok_pressed_share_added_coins();
  void share_add_coins();
  void ok_pressed_doubled();
  void rate_us_pressed();
  void yes_or_no(int temp);
  void oprn_rate_check();
  void check_is_heyzap_avail();
  void success_effect_completed();
  void close_reward_panel();
  void coins_add_pressed();
  void remove_ads();
  void open_more_games();
  void GiftOkPressed(ObjectRef PrObj);

  static void Register(Ops<InGameGUI>& ops);

 private:
  static void RegisterCombat(Ops<InGameGUI>& ops);
  static void RegisterEnd(Ops<InGameGUI>& ops);

  // combat side
  void show_auto_shoot();
  void open_item_store(const char* from);
  bool counting_down_ = false;      // this level runs against the clock, and it has not run out
  int shown_kills_ = -1, shown_head_shots_ = -1;
  int health_left_ = 100;           // as the health read-out last showed it

  // level-end side
  void keep_stars();
};

}  // namespace ws
