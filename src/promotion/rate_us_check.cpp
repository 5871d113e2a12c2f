#include "promotion/rate_us_check.h"

#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/Language_Changer_Manager.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/links.h"
#include "startup/SavedKeys.h"

namespace ws {

void rate_us_check::Register(Ops<rate_us_check>& ops) {
  ops.field("text", &rate_us_check::text)
      .field("icon", &rate_us_check::icon)
      .field("rate_us", &rate_us_check::rate_us)
      .field("more_Games", &rate_us_check::more_Games)
      .add("Do_Rate_Us_Things", &rate_us_check::Do_Rate_Us_Things)
      .add("call_listner", &rate_us_check::call_listner);
}

void rate_us_check::look_up_text() {
  for (size_t i = 0; i < gameObject().childCount(); ++i)
    if (Text* t = gameObject().child(i)->GetComponentInChildren<Text>(true)) {
      text = t;
      return;
    }
}

void rate_us_check::Start() {
  look_up_text();
  Do_Rate_Us_Things();
}

void rate_us_check::OnEnable() {
  look_up_text();
  Do_Rate_Us_Things();
}

void rate_us_check::Do_Rate_Us_Things() {
  const int answer = world().prefs().GetInt(keys::kYesNoRateUs, 0);
  if (Button* b = GetComponent<Button>()) {
    // Every click action, the scene's own bindings included: call_listner is its only one.
    b->onClick.persistent.clear();
    b->onClick.RemoveAllListeners();
    Ref<rate_us_check> self(this);
    b->onClick.AddListener([self] {
      if (rate_us_check* me = self.get()) me->call_listner();
    });
  }
  if (answer != 0) return;
  if (Image* i = icon.get()) i->sprite = more_Games;
  // The caption goes with the icon: a button that opens the other games says so, in the
  // player's language now and after a change of language.
  if (Text* t = text.get()) {
    static const std::string kMoreGames = "More games";
    if (auto* words = t->GetComponent<Langauge_Changer_UI_Text>()) {
      words->temp = kMoreGames;
      words->save_orignal_word = true;
    }
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    t->text = manager ? manager->GetText(kMoreGames) : kMoreGames;
  }
}

void rate_us_check::call_listner() {
  const int answer = world().prefs().GetInt(keys::kYesNoRateUs, 0);
  world().app().OpenURL(answer == 0 ? links::more_games_link : links::rate_us_link, world().log());
}

}  // namespace ws
