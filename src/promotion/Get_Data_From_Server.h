#pragma once
// The catalogue of the maker's other games that the house ads show: sixteen icon slots
// (icon, name, store link) and five house interstitial slots (picture, store link). The
// built-in catalogue is in place from the first frame; the account's promotion site then
// sends a fresh catalogue text and icon atlas, and one house interstitial picture at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/Statics.h"
#include "platform/World.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Widgets.h"
#include "promotion/Catalogue.h"

namespace ws {

// The publishing accounts 0 to 50; their sites are build settings.
enum class Account : int {};

using TexturePtr = std::shared_ptr<const Texture>;
using SpritePtr = std::shared_ptr<const Sprite>;
// One picture list seen by both the catalogue and the house interstitial.
using PictureList = std::shared_ptr<std::vector<TexturePtr>>;

class Get_Data_From_Server : public Behaviour {
 public:
  screen_type screen_type_is = screen_type::landscape;
  game_age_rating age_rating = game_age_rating::mature;
  std::string MyWebLink;
  inline static int inst_counter = 1;
  PictureList Selected_Inst_images = std::make_shared<std::vector<TexturePtr>>(6);
  std::vector<std::string> Selected_inst_links;
  bool error = false;
  std::string inst_download_image_link;
  bool first_inst_image_download_flag = false;
  Account account_is = Account{0};
  std::vector<SpritePtr> native_images;
  std::vector<std::string> native_links;
  std::vector<std::string> native_names;
  std::vector<std::string> inst_links;
  std::string MyTextFile;  // the built-in catalogue text
  TexturePtr MyIcons;      // the built-in icon atlas

  // Downloads larger than these are refused by the client (and texts and pictures from
  // anywhere else by their readers).
  static constexpr size_t kMaxCatalogueBytes = catalogue::kMaxTextBytes;
  static constexpr size_t kMaxPictureBytes = ws::kMaxPictureBytes;

  void Start() override;

  void get_website_links();
  void ProcessAtlasTextFile(const std::string& inputData, const TexturePtr& atlas);
  Routine DownloadNativeGameID();
  Routine set_the_next_server_inst_ad();
  void set_inst_images_after_download();

  // The own game's store link, which the house ads never advertise.
  std::string own_store_link() const;
  static void advance_inst_counter() { inst_counter = inst_counter >= 5 ? 1 : inst_counter + 1; }

  static void ResetStatics() { inst_counter = 1; }
  static void Register(Ops<Get_Data_From_Server>& ops);

 private:
  // The name the built-in catalogue text goes by in messages.
  static constexpr const char* kBuiltinText = "content/promotion/catalogue.txt";
  // Fills the lists from a text (named `from` in messages) and an atlas. A built-in catalogue
  // put back after a failed download has that failure as `fallback_reason` in its trace.
  void process(const std::string& input, const TexturePtr& atlas, const char* source, const std::string& from,
               const std::string& fallback_reason = {});
  // Tells of a download that could not be used and gives the message back for the trace.
  std::string download_failed(const char* what, const std::string& url, const std::string& why);
  std::string builtin_refusal_;  // what was said of the built-in text, if it was refused
  void start_download() { StartCoroutine(DownloadNativeGameID()); }
  void start_next_inst_ad() { StartCoroutine(set_the_next_server_inst_ad()); }
  std::vector<TexturePtr> inst_images_copy() const { return *Selected_Inst_images; }
  void set_inst_images_copy(std::vector<TexturePtr> v) { *Selected_Inst_images = std::move(v); }
  inline static const bool registered_ = StaticResets::Add(&Get_Data_From_Server::ResetStatics);
};

// The built-in catalogue text and icon atlas of content/promotion/, read once.
struct BuiltinCatalogue {
  std::string text;
  TexturePtr icons;
  std::vector<TexturePtr> house;  // the house interstitial's first pictures, slots 0 (empty) to 5
  std::vector<std::string> errors;
  static const BuiltinCatalogue& Shipped();
};

}  // namespace ws
