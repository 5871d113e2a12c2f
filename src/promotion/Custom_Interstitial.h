#pragma once
// The house interstitial: a full-screen picture of one of the maker's other games that opens
// its store page when tapped. The ad manager opens it for the "Server" entries of its
// priority lists (show_custom_inst finds it by the tag "inst_ads_object"); the pictures and
// links come from the catalogue on the ads object, which moves on to its next slot each time
// the interstitial is closed by the player.
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "platform/Statics.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "promotion/Get_Data_From_Server.h"

namespace ws {

class Custom_Interstitial : public Behaviour {
 public:
  bool IsInGame = false;
  ObjectRef LevelStartPanel, PausePanel, VictoryPanel, FailPanel, SettingsPanel, RateUsPanel;
  ObjectRef TimerImageObj;
  Ref<RawImage> inst_bg;
  PictureList inst_images = std::make_shared<std::vector<TexturePtr>>(6);
  std::vector<std::string> links = std::vector<std::string>(6);
  Ref<Get_Data_From_Server> server_obj;
  inline static bool custom_ins_started = false;
  ObjectRef ads_obj;
  std::string SelectedLink;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void Show_Custom_Interstitial();
  void open_game();
  void open_privacy();
  void UI_Close_btn();
  void close_btn();
  void ShowBannerRespectively();
  void Show_Banner(BANNERTYPE) {}  // no network banner exists
  void Hide_Banner() {}

  static void ResetStatics();
  static void Register(Ops<Custom_Interstitial>& ops);

 private:
  void show_banner_named(int type) { Show_Banner(static_cast<BANNERTYPE>(type)); }  // by name, with a plain int
  void take_catalogue();
  int shown_slot_ = 0;  // for the trace
  bool redraw_own_slot(int& k);
  std::vector<TexturePtr> images_copy() const { return inst_images ? *inst_images : std::vector<TexturePtr>{}; }
  void set_images_copy(std::vector<TexturePtr> v) { inst_images = std::make_shared<std::vector<TexturePtr>>(std::move(v)); }
  inline static const bool registered_ = StaticResets::Add(&Custom_Interstitial::ResetStatics);
};

}  // namespace ws
