#include "promotion/rate_us_check.h"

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
  if (answer == 0)
    if (Image* i = icon.get()) i->sprite = more_Games;
}

void rate_us_check::call_listner() {
  const int answer = world().prefs().GetInt(keys::kYesNoRateUs, 0);
  world().app().OpenURL(answer == 0 ? links::more_games_link : links::rate_us_link, world().log());
}

}  // namespace ws
