/*
 * Applies a panel's banner choice to the house banner, which is found by type name and driven
 * through named fields and operations. Awake, Start and OnEnable switch an unwanted banner off;
 * Update periodically starts a wanted one, or stops it while AdManager::IsBannerOnScreen is set.
 */
#include "ads/BannerHandlerScript.h"

#include "ads/AdManager.h"

namespace ws {

namespace {

constexpr const char* kBannerType = "custom_banner_timer";
constexpr int kCheckFrames = 40;

// Null covers both an empty reference and an object without that behaviour; the callers then do
// nothing.
Behaviour* BannerOn(const ObjectRef& banner) {
  GameObject* o = banner.get();
  if (!o) return nullptr;
  for (auto& b : o->behaviours())
    if (std::string_view(b->typeName()) == kBannerType) return b.get();
  return nullptr;
}

void Clear(Behaviour& b, const char* field) {
  // A name that is not registered, or a field without a setter, is skipped silently.
  if (const Field* f = b.ops().field(field); f && f->set) {
    FieldWrite w{b.world(), {}};
    f->set(&b, FieldValue(false), w);
  }
}

}  // namespace

namespace house_banner {

void Forbid(const ObjectRef& banner) {
  if (Behaviour* b = BannerOn(banner)) Clear(*b, "CanShowCustomBanner");
}

void Stop(const ObjectRef& banner) {
  Behaviour* b = BannerOn(banner);
  if (!b) return;
  Clear(*b, "Called");
  b->StopAllCoroutines();
  if (const Op* op = b->ops().find("disable_all")) op->Call(*b, {});
}

void Start(const ObjectRef& banner) {
  Behaviour* b = BannerOn(banner);
  if (!b) return;
  if (const Op* op = b->ops().find("on_btn_banner")) op->Call(*b, {});
}

}  // namespace house_banner

void BannerHandlerScript::Register(Ops<BannerHandlerScript>& ops) {
  ops.field("count", &BannerHandlerScript::count)
      .field("IsAdmob", &BannerHandlerScript::IsAdmob)
      .field("ads_obj", &BannerHandlerScript::ads_obj)
      .field("CanDoCHeck", &BannerHandlerScript::CanDoCHeck)
      .field("MyBannerOption", &BannerHandlerScript::MyBannerOption)
      .field("MyBannerTypeToShow", &BannerHandlerScript::MyBannerTypeToShow)
      .field("MyBannerPosition", &BannerHandlerScript::MyBannerPosition)
      .field("banner_script", &BannerHandlerScript::banner_script);
}

void BannerHandlerScript::SwitchOffIfUnwanted() {
  if (MyBannerOption == BANNEROPTION::ShowBanner) return;
  house_banner::Forbid(banner_script);
  house_banner::Stop(banner_script);
}

void BannerHandlerScript::OnEnable() {
  if (GameObject* ads = world().FindWithTag("ads_obj")) ads_obj = *ads;
  // DefaultBanner clears both flags, which makes Update return at once.
  IsAdmob = CanDoCHeck = MyBannerTypeToShow != BANNERTYPE::DefaultBanner;
  if (MyBannerOption == BANNEROPTION::ShowBanner) return;
  house_banner::Forbid(banner_script);
  house_banner::Stop(banner_script);
  // Undoes the value set above, so that Update does not start the banner that was just stopped.
  CanDoCHeck = false;
}

void BannerHandlerScript::Update() {
  if (!IsAdmob || !CanDoCHeck) return;
  // From the default 40 the first check falls on the 40th frame. It sets count back to 40 and the
  // decrement below makes it 39, so the next check comes 39 frames later. While banner_script is
  // empty count keeps falling, and the check runs on the first frame after the reference is set.
  if (count <= 1 && banner_script) {
    if (AdManager::IsBannerOnScreen)
      house_banner::Stop(banner_script);
    else
      house_banner::Start(banner_script);
    count = kCheckFrames;
  }
  --count;
}

}  // namespace ws
