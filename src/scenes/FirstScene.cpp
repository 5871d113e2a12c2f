/*
 * Builds the start scene and lets code answer its consent question. The dialog and the loading
 * panel are filled and then left inactive; the preloader is created after them because it takes
 * references to both and to the ads object. AnswerConsent presses the real button, so the answer
 * goes the same way as a player's click, into yes_consent with true or false.
 */
#include "scenes/FirstScene.h"

#include "platform/Binding.h"
#include "scenes/AdsPlacement.h"
#include "scenes/LoadingPanel.h"
#include "startup/fake_loading.h"
#include "startup/preloadingscene.h"

namespace ws {

namespace {
constexpr const char* kDialogPath = "Canvas/ConsentDialog";
}  // namespace

void BuildFirstScene(World& world) {
  using namespace scene_ui;
  // The switches come first, so the defaults' debug lines already follow them.
  SceneSwitches(world);
  MainCamera(world);

  // The ad manager and its network adapter live on this object.
  GameObject& ads = BuildAdsObject(world);

  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();

  GameObject& dialog = Element(world, "ConsentDialog", &canvas);
  Picture(world, "Background", &dialog);
  Label(world, "Message", &dialog,
        "We show ads to keep the game free. May our ad partner use your data to show ads that "
        "suit you?");
  Button& yes = MakeButton(world, "Yes", &dialog, "Yes");
  Button& no = MakeButton(world, "No", &dialog, "No");
  dialog.SetActive(false);  // the first scene shows it when the question is still open

  GameObject& loading = Element(world, "StartupLoading", &canvas);
  Picture(world, "Background", &loading);
  Picture(world, "BarBackground", &loading);
  Image& bar = Picture(world, "Bar", &loading, 0.0f);
  Label(world, "Label", &loading, "Loading");
  auto& bar_run = loading.AddComponent<fake_loading>();
  bar_run.buttonToLoad = bar;
  loading.SetActive(false);

  auto& first = world.CreateObject("Preloader").AddComponent<preloadingscene>();
  first.ads_obj = ads;
  first.loading_panel = loading;
  first.dialog = dialog;
  // The bar and the preloader's panel are linked both ways, so this half waits until the preloader
  // exists.
  bar_run.preloadingscene_script = first;

  yes.onClick.persistent.push_back(Binding::Make(first, "yes_consent", true));
  no.onClick.persistent.push_back(Binding::Make(first, "yes_consent", false));
  PlaceFirstSceneAds(world);
}

bool AnswerConsent(World& world, bool yes) {
  GameObject* dialog = world.Find(kDialogPath);
  // activeInHierarchy also covers the parents, so a dialog under a switched-off canvas takes no
  // answer either.
  if (!dialog || !dialog->activeInHierarchy()) return false;
  GameObject* button = dialog->FindChild(yes ? "Yes" : "No");
  Button* b = button ? button->GetComponent<Button>() : nullptr;
  return b && b->Press();
}

}  // namespace ws
