#pragma once
// A world with the catalogue on an ads object, the fake HTTP client and the trace kept: the
// catalogue's downloads are answered from the routes a test puts on the client.
#include <memory>
#include <string>

#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/ui/Picture.h"
#include "promotion/FakeHttp.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/Pictures.h"
#include "promotion/PromotionSite.h"

namespace ws::test {

inline constexpr const char* kSite = "http://site.test/p/";
inline constexpr const char* kApp = "com.wavestrike.game";

// A catalogue text whose names and packages carry a prefix: "<p>pkg1, <p>name1, ...", then
// `extra` ignored entries, then the five interstitial packages "<p>inst1" to "<p>inst5".
inline std::string CatalogueText(const std::string& p, int extra = 0) {
  std::string t;
  for (int k = 1; k <= 16; ++k) t += p + "pkg" + std::to_string(k) + ", " + p + "name" + std::to_string(k) + ",\n";
  for (int i = 0; i < extra; ++i) t += "ignored,";
  for (int j = 1; j <= 5; ++j) t += p + "inst" + std::to_string(j) + (j < 5 ? "," : "");
  return t;
}

inline std::shared_ptr<const Texture> Picture(const std::string& bytes, const std::string& name = "pic") {
  std::string error;
  return DecodePicture(bytes, name, error);
}

struct PromotionRig {
  World world;
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  TraceCollector trace;
  std::string store = "market://details?id=";

  explicit PromotionRig(bool debug_build = false, const std::string& site = kSite) {
    world.set_service<Http>(http);
    world.traceSink = &trace;
    world.app().isDebugBuild = debug_build;
    if (!site.empty()) world.set_service(std::make_shared<PromotionSite>(PromotionSite{site}));
  }

  // The catalogue on "Ads", with the built-in text "b..." and a built-in atlas of colour 1.
  Get_Data_From_Server& Catalogue(int account = 7) {
    GameObject& ads = world.CreateObject("Ads");
    ads.set_tag("ads_obj");
    auto& s = ads.AddComponent<Get_Data_From_Server>();
    s.MyTextFile = CatalogueText("b");
    static const auto builtin = Picture(Png(512, 512, [](int, int) { return Px{1, 1, 1}; }), "builtin");
    s.MyIcons = builtin;
    s.account_is = Account{account};
    return s;
  }

  // The site answers a catalogue "d..." and an atlas of colour 2 (or what the test says).
  void ServeCatalogue(const std::string& text = CatalogueText("d"), const std::string* atlas = nullptr) {
    http->Serve(std::string(kSite) + kApp + "/compaign.html", text);
    static const std::string site_atlas = Png(512, 512, [](int, int) { return Px{2, 2, 2}; });
    http->Serve(std::string(kSite) + kApp + "/ads.jpg", atlas ? *atlas : site_atlas);
  }
  void ServePicture(const std::string& folder, int k) {
    http->Serve(std::string(kSite) + folder + std::to_string(k) + ".jpg", Png(16, 9, [k](int, int) { return Px{static_cast<unsigned char>(k), 0, 0}; }));
  }
  size_t Events(const char* name) const { return trace.Named(name).size(); }
};

// The red of a picture's first pixel: which slot's picture it is.
inline int Red(const std::shared_ptr<const Texture>& t) { return t && !t->pixels.empty() ? t->pixels[0] : -1; }
inline int IconShade(const std::shared_ptr<const Sprite>& s) { return s ? SpritePixel(*s, 0, 0).r : -1; }

}  // namespace ws::test
