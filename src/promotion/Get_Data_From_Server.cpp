/*
 * Fills the promotion lists from the built-in catalogue, then tries to replace them with the one
 * on the account's site. Start builds the addresses, loads the built-in data and starts
 * DownloadNativeGameID, which applies the downloaded text and atlas only when both have arrived
 * and the atlas decodes. After that, set_the_next_server_inst_ad fetches one house interstitial
 * picture per call and hands the list to Custom_Interstitial. The error field links the two
 * routines: while it is set, no interstitial picture is requested.
 */
#include "promotion/Get_Data_From_Server.h"

#include <optional>

#include <fmt/format.h>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"
#include "platform/Random.h"
#include "platform/device/Application.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureDecoder.h"
#include "promotion/BuildSettings.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/PromotionHelpers.h"
#include "promotion/PromotionSite.h"
#include "startup/DebugLog.h"
#include "startup/LogController.h"

namespace ws {

void Get_Data_From_Server::Register(Ops<Get_Data_From_Server>& ops) {
  ops.field("screen_type_is", &Get_Data_From_Server::screen_type_is)
      .field("age_rating", &Get_Data_From_Server::age_rating)
      .field("MyWebLink", &Get_Data_From_Server::MyWebLink)
      .staticField("inst_counter", &Get_Data_From_Server::inst_counter)
      .property("Selected_Inst_images", &Get_Data_From_Server::inst_images_copy,
                &Get_Data_From_Server::set_inst_images_copy)
      .field("Selected_inst_links", &Get_Data_From_Server::Selected_inst_links)
      .field("error", &Get_Data_From_Server::error)
      .field("inst_download_image_link", &Get_Data_From_Server::inst_download_image_link)
      .field("first_inst_image_download_flag", &Get_Data_From_Server::first_inst_image_download_flag)
      .field("account_is", &Get_Data_From_Server::account_is)
      .field("native_images", &Get_Data_From_Server::native_images)
      .field("native_links", &Get_Data_From_Server::native_links)
      .field("native_names", &Get_Data_From_Server::native_names)
      .field("inst_links", &Get_Data_From_Server::inst_links)
      .field("MyTextFile", &Get_Data_From_Server::MyTextFile)
      .field("MyIcons", &Get_Data_From_Server::MyIcons)
      .add("get_website_links", &Get_Data_From_Server::get_website_links)
      .add("DownloadNativeGameID", &Get_Data_From_Server::start_download)
      .add("set_the_next_server_inst_ad", &Get_Data_From_Server::start_next_inst_ad)
      .add("set_inst_images_after_download", &Get_Data_From_Server::set_inst_images_after_download);
}

// Evaluated for its side effect: the field table is built during static initialisation, before any
// component of this class exists.
static const bool kGet_Data_From_ServerFieldsListed = (OpTableOf<Get_Data_From_Server>(), true);

std::string Get_Data_From_Server::own_store_link() const {
  return catalogue::StoreLink(BuildSettings::Shipped().store_details_prefix, world().app().identifier);
}

// Builds the two bases used by the downloads. MyWebLink is later joined to the app identifier,
// inst_download_image_link to a slot picture: MyWebLink, then "kids/", then "3.jpg".
void Get_Data_From_Server::get_website_links() {
  bool known = true;
  std::string folder = catalogue::InterstitialFolder(screen_type_is, age_rating, known);
  if (!known) DebugLog(world(), "Warning with Server Data Post Fix of Inst ads");
  const int code = static_cast<int>(account_is);
  // The range check guards the index into promotion_sites, which is laid out for accounts 0 to 50.
  // An account outside it leaves MyWebLink as it was.
  if (code > 50 || code < 0) {
    world().log().Warning("Unknown account type. No website assigned.");
  } else {
    const PromotionSite& run = world().service<PromotionSite>();
    // A site address set on the running PromotionSite service wins over the account's own site.
    MyWebLink = run.siteUrl.empty() ? run.Local(BuildSettings::Shipped().promotion_sites[code]) : run.siteUrl;
    // The test switch that takes the server down: every path then joins the host name.
    if (LogController::server_down && !MyWebLink.empty() && MyWebLink.back() == '/') MyWebLink.pop_back();
  }
  // A debug build replaces whatever folder the screen type and age rating gave.
  if (world().app().isDebugBuild) folder = "debugTest/";
  inst_download_image_link = MyWebLink + folder;
}

// The order matters: the addresses must exist before the download starts, and the lists get their
// sizes (16 icon slots and 5 interstitial slots, plus slot 0) before the built-in catalogue fills
// them. That catalogue stays in use until a download succeeds.
void Get_Data_From_Server::Start() {
  get_website_links();
  gameObject().set_tag("ads_obj");
  Selected_inst_links.assign(6, {});
  native_images.assign(17, nullptr);
  native_links.assign(17, {});
  native_names.assign(17, {});
  inst_links.assign(6, {});
  process(MyTextFile, MyIcons, "builtin", kBuiltinText);
  inst_counter = world().random().Range(1, 6);
  StartCoroutine(DownloadNativeGameID());
}

// Works out from the arguments which source to name in the log and trace. Both text and atlas must
// be the built-in ones; built-in text with another atlas counts as downloaded.
void Get_Data_From_Server::ProcessAtlasTextFile(const std::string& inputData, const TexturePtr& atlas) {
  const bool builtin = inputData == MyTextFile && atlas == MyIcons;
  process(inputData, atlas, builtin ? "builtin" : "downloaded", builtin ? kBuiltinText : "the text given");
}

void Get_Data_From_Server::process(const std::string& input, const TexturePtr& atlas, const char* source,
                                   const std::string& from, const std::string& fallback_reason) {
  std::vector<SpritePtr> icons = catalogue::CutIcons(atlas);
  // The list may be shorter than 17 when this is called by name before Start has sized it.
  if (native_images.size() < icons.size()) native_images.resize(icons.size());
  for (int k = 1; k <= catalogue::kIconSlots; ++k) native_images[k] = icons[k];

  catalogue::Text text;
  std::string why;
  // A refused text returns before the link and name lists are assigned, so they keep their earlier
  // values. The trace still reports how many entries the text split into.
  if (!catalogue::Read(input, BuildSettings::Shipped().store_details_prefix, text, why)) {
    const std::string message = fmt::format("Catalogue {}: {}", from, why);
    // The built-in text is read again after every failed download: its fault is told once.
    if (from != kBuiltinText || message != builtin_refusal_) world().log().Error(message);
    if (from == kBuiltinText) builtin_refusal_ = message;
    world().Trace("catalogue", {{"source", source}, {"entries", static_cast<int>(catalogue::Split(input).size())}, {"error", message}});
    return;
  }
  native_links.assign(text.links.begin(), text.links.end());
  native_names.assign(text.names.begin(), text.names.end());
  inst_links.assign(text.inst_links.begin(), text.inst_links.end());
  Selected_inst_links = inst_links;
  // A built-in catalogue put back after a failed download carries the reason it was put back.
  if (fallback_reason.empty())
    world().Trace("catalogue", {{"source", source}, {"entries", text.entries}, {"error", nullptr}});
  else
    world().Trace("catalogue", {{"source", source}, {"entries", text.entries}, {"error", fallback_reason}});
}

// Returns the message as well as logging it, so that callers can put the same wording into the
// trace as the reason for falling back.
std::string Get_Data_From_Server::download_failed(const char* what, const std::string& url, const std::string& why) {
  const std::string message = fmt::format("The {} {} was not taken: {}", what, url, why);
  // An offline device fails every download: that is its state, not a fault of the site.
  if (promotion::Reachable(world()))
    world().log().Warning(message);
  else
    DebugLog(world(), message);
  return message;
}

namespace {

// A picture being decoded off the frame (PictureDecoder), waited on like a download.
using PendingPicture = std::shared_ptr<std::optional<DecodedPicture>>;

// The result sits in a shared optional that is empty until the decoder's callback fills it.
// Callback and waiting routine each hold a reference, so either may finish first without leaving
// the other a dangling pointer.
PendingPicture StartDecode(World& world, std::string bytes, std::string name) {
  auto out = std::make_shared<std::optional<DecodedPicture>>();
  world.service<PictureDecoder>().Decode(std::move(bytes), std::move(name),
                                         [out](DecodedPicture& p) { *out = std::move(p); });
  return out;
}

// The predicate holds its own reference to the result, because it is polled after this function
// has returned.
auto Decoded(const PendingPicture& picture) {
  return [picture] { return picture->has_value(); };
}

}  // namespace

// Fetches the text, then the atlas, and applies neither until both are good, so a new text is not
// paired with the old icons. Any failure sets error and puts the built-in catalogue back.
Routine Get_Data_From_Server::DownloadNativeGameID() {
  const std::string id = world().app().identifier;
  const std::string text_url = MyWebLink + id + "/compaign.html";
  HttpOptions text_options;
  text_options.maxBytes = kMaxCatalogueBytes;
  PendingReply text = StartGet(world(), text_url, text_options);
  co_await wait_until(Arrived(text));
  // Without the text the atlas is not requested, and the routine ends without starting an
  // interstitial download.
  if (!(*text)->ok()) {
    error = true;
    const std::string why = download_failed("catalogue", text_url, (*text)->error);
    process(MyTextFile, MyIcons, "builtin", kBuiltinText, why);
    co_return;
  }
  const std::string downloaded = std::move((*text)->body);

  const std::string atlas_url = MyWebLink + id + "/ads.jpg";
  HttpOptions picture_options;
  picture_options.maxBytes = kMaxPictureBytes;
  PendingReply atlas = StartGet(world(), atlas_url, picture_options);
  co_await wait_until(Arrived(atlas));
  TexturePtr picture;
  // Starts as the transfer's error; if the transfer succeeded, the decoder's error replaces it, so
  // the message names the step that failed.
  std::string why = (*atlas)->error;
  if ((*atlas)->ok()) {
    PendingPicture decoded = StartDecode(world(), std::move((*atlas)->body), "ads.jpg");
    co_await wait_until(Decoded(decoded));
    picture = (*decoded)->texture;
    why = (*decoded)->error;
  }
  std::string refused;
  if (!picture) {
    // A picture that does not decode fails like a missing one: nothing of the download is kept.
    DebugLog(world(), "Done with Error For Icons: " + why + "   " + atlas_url);
    refused = download_failed("icon atlas", atlas_url, why);
    error = true;
  } else {
    error = false;
    process(downloaded, picture, "downloaded", text_url);
  }
  // The routine reads error to decide whether to fetch, so error must be settled before this call.
  // After a failed atlas it only moves the counter on.
  StartCoroutine(set_the_next_server_inst_ad());
  if (error) process(MyTextFile, MyIcons, "builtin", kBuiltinText, refused);
}

// Each call fetches one picture. The first call after a good catalogue uses the slot drawn in
// Start; later calls advance first. If Start drew 3, the first request is 3.jpg and the next one
// is for the slot the counter moves to.
Routine Get_Data_From_Server::set_the_next_server_inst_ad() {
  if (error) {
    advance_inst_counter();
    co_return;
  }
  if (!first_inst_image_download_flag)
    first_inst_image_download_flag = true;
  else
    advance_inst_counter();
  // The counter is static and can move while this routine waits. The copy keeps address, storage
  // slot and trace on the same number: 3.jpg still lands in slot 3 if the counter has gone on.
  const int c = inst_counter;
  const std::string url = inst_download_image_link + std::to_string(c) + ".jpg";
  HttpOptions options;
  options.maxBytes = kMaxPictureBytes;
  PendingReply reply = StartGet(world(), url, options);
  co_await wait_until(Arrived(reply));
  TexturePtr picture;
  std::string why = (*reply)->error;
  if ((*reply)->ok()) {
    PendingPicture decoded = StartDecode(world(), std::move((*reply)->body), std::to_string(c) + ".jpg");
    co_await wait_until(Decoded(decoded));
    picture = (*decoded)->texture;
    why = (*decoded)->error;
  }
  if (picture) {
    if (Selected_Inst_images->size() <= static_cast<size_t>(c)) Selected_Inst_images->resize(c + 1);
    (*Selected_Inst_images)[c] = picture;
    world().Trace("house_picture", {{"slot", c}, {"ok", true}, {"error", nullptr}});
  } else {
    DebugLog(world(), fmt::format("House interstitial picture failed: {} {}", why, url));
    const std::string message = download_failed("house interstitial picture", url, why);
    world().Trace("house_picture", {{"slot", c}, {"ok", false}, {"error", message}});
  }
  // Runs after a failed picture too, so the panel still receives the pictures that arrived
  // earlier.
  set_inst_images_after_download();
}

// Does nothing when no tagged object or no Custom_Interstitial on it is found; that component
// takes the pictures itself in its Start and OnEnable.
void Get_Data_From_Server::set_inst_images_after_download() {
  GameObject* panel = world().FindWithTag("inst_ads_object");
  if (!panel) return;
  auto* inst = panel->GetComponent<Custom_Interstitial>();
  if (!inst) return;
  // The list is shared, not copied: a picture stored in a slot later is seen by the panel at once.
  // Its links are a separate list, so they are brought up to date below on each call.
  inst->inst_images = Selected_Inst_images;
  // A downloaded picture goes with its own store link: left with the link the panel had, a
  // tap on one game's picture would open another game's page.
  for (size_t k = 1; k < Selected_Inst_images->size() && k < Selected_inst_links.size(); ++k) {
    // A slot without a picture keeps the link the panel already had.
    if (!(*Selected_Inst_images)[k]) continue;
    if (inst->links.size() <= k) inst->links.resize(k + 1);
    inst->links[k] = Selected_inst_links[k];
  }
}

// The static local runs the loader on the first call only, and later calls return the same object.
// A file that cannot be read or decoded adds a line to errors and loading goes on with the next.
const BuiltinCatalogue& BuiltinCatalogue::Shipped() {
  static const BuiltinCatalogue shipped = [] {
    BuiltinCatalogue b;
    const std::string dir = ContentDir() + "/promotion/";
    auto read = [&](const std::string& file, std::string& out) {
      std::string why;
      if (!ReadFileText(dir + file, kMaxContentFileBytes, out, why)) {
        b.errors.push_back(dir + file + ": " + why);
        return false;
      }
      return true;
    };
    // The result needs no check: a failure is already noted in errors by the lambda.
    read("catalogue.txt", b.text);
    std::string bytes, why;
    if (read("icons.jpg", bytes)) {
      b.icons = DecodePicture(bytes, "icons.jpg", why);
      if (!b.icons) b.errors.push_back(dir + "icons.jpg: " + why);
    }
    // Six places make the index equal to the slot number, house1.jpg to house5.jpg in 1 to 5. Slot
    // 0 and any picture that failed stay null.
    b.house.resize(6);
    for (int k = 1; k <= 5; ++k) {
      const std::string file = "house" + std::to_string(k) + ".jpg";
      if (!read(file, bytes)) continue;
      b.house[k] = DecodePicture(bytes, file, why);
      if (!b.house[k]) b.errors.push_back(dir + file + ": " + why);
    }
    return b;
  }();
  return shipped;
}

}  // namespace ws
