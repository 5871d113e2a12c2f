/*
 * Loads a scene in the background while a panel shows its progress, and holds the switch back
 * until a short pause at the end is over. The Load coroutine drives the bar and the percentage,
 * while Update animates the dots on its own frame count. The two share the loaded flag: Load sets
 * it when it releases the scene, which stops the dots and ends its own loop.
 */
#include "startup/loading_text.h"

#include <algorithm>
#include <memory>

#include "ads/BannerHandlerScript.h"

namespace ws {

namespace {
constexpr int kFramesPerDot = 8;
constexpr int kHoldFrames = 15;      // frames at "99%" once the engine is ready
constexpr float kReady = 0.9f;       // the engine's progress while activation is held
constexpr float kBannerHidePoint = 0.75f;
constexpr float kHoldFill = 0.98f;
const char* const kDots[] = {".", "..", "..."};
}  // namespace

// Senders reach the methods through these strings, so renaming a method must leave its string as
// it is.
void loading_text::Register(Ops<loading_text>& ops) {
  ops.add("start_loading", &loading_text::start_loading)
      .add("start_loading_loaded", &loading_text::start_loading_loaded)
      .add("Hide_Banner", &loading_text::Hide_Banner)
      .add("onlick_next_pressed", &loading_text::onlick_next_pressed);
  ops.field("loading_string", &loading_text::loading_string)
      .field("objs", &loading_text::objs)
      .field("percentage_loaded", &loading_text::percentage_loaded)
      .field("loading_bar", &loading_text::loading_bar)
      .field("loading_bar_bg", &loading_text::loading_bar_bg)
      .field("changer", &loading_text::changer)
      .field("looper", &loading_text::looper)
      .field("loaded", &loading_text::loaded)
      .field("next_pressed", &loading_text::next_pressed)
      .field("counter", &loading_text::counter)
      .field("ads_obj", &loading_text::ads_obj);
}

void loading_text::Start() { ads_obj = world().FindWithTag("ads_obj"); }

void loading_text::OnEnable() {
  loaded = false;
  for (auto& o : objs)
    if (auto* obj = o.get()) obj->SetActive(false);
}

void loading_text::Update() {
  if (++looper < kFramesPerDot) return;
  // The step comes before the label is set, so from a fresh start the eighth frame shows "..", the
  // next change "..." and the one after that ".".
  ++changer;
  looper = 0;
  if (loaded) return;
  if (auto* label = loading_string.get()) label->text = kDots[changer % 3];
}

void loading_text::start_loading(const std::string& scene_name) { StartCoroutine(Load(scene_name)); }

void loading_text::start_loading_loaded() { StartCoroutine(Load(world().ActiveScene().name)); }

void loading_text::Hide_Banner() {
  if (auto* ads = ads_obj.get()) world().SendMessage(*ads, "HideBanner", {}, false);
}

void loading_text::onlick_next_pressed() {
  if (loaded) next_pressed = true;
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine loading_text::Load(std::string scene_name) {
  co_await next_frame();
  std::shared_ptr<AsyncOperation> op = world().LoadSceneAsync(scene_name);
  op->allowSceneActivation = false;
  while (!op->isDone && !loaded) {
    const float p = op->progress;
    // The bar shows the raw progress and the label the scaled one: at 0.45 the bar is 45% full and
    // the label reads "50%".
    if (auto* bar = loading_bar.get()) bar->set_fillAmount(p);
    // p / 0.9 stays below 1 until the engine is ready, so the label never reads 100.
    const int percent = static_cast<int>(std::clamp(p / kReady, 0.0f, 1.0f) * 100.0f);
    if (p == kBannerHidePoint) {
      if (auto* guard = GetComponent<BannerHandlerScript>()) guard->CanDoCHeck = false;
      Hide_Banner();
    }
    if (p < kReady) {
      if (auto* label = percentage_loaded.get()) label->text = std::to_string(percent) + "%";
    } else if (counter < kHoldFrames) {
      if (auto* bar = loading_bar.get()) bar->set_fillAmount(kHoldFill);
      // From a counter of 0 this branch runs for 15 frames; the next pass takes the last branch
      // and releases the scene.
      ++counter;
      if (auto* label = percentage_loaded.get()) label->text = "99%";
    } else {
      loaded = true;
      if (auto* bar = loading_bar.get()) bar->set_fillAmount(1.0f);
      op->allowSceneActivation = true;
    }
    co_await next_frame();
  }
}

}  // namespace ws
