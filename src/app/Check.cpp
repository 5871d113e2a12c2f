#include "app/Check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ads/CoinPacks.h"
#include "audio/Clips.h"
#include "hud/HudContent.h"
#include "hud/RewardContent.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/LanguageFile.h"
#include "menus/ItemPacks.h"
#include "menus/WeaponsContent.h"
#include "platform/ContentDir.h"
#include "platform/ContentFile.h"
#include "platform/World.h"
#include "platform/audio/ClipLoader.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Widgets.h"
#include "promotion/BuildSettings.h"
#include "promotion/Catalogue.h"
#include "scenes/LayoutContent.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Scenes.h"

namespace ws {
namespace {

namespace fs = std::filesystem;
using Problems = std::vector<std::string>;

void Append(Problems& out, const std::vector<std::string>& more) { out.insert(out.end(), more.begin(), more.end()); }

// Whether the loader had a document to read: a file that was not read has said so, and what
// other files say of it would only repeat that.
bool WasRead(const std::string& file, const std::vector<std::string>& errors) {
  const std::string unread = file + ": (file): ";
  return std::none_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.rfind(unread, 0) == 0; });
}

// ---- what the scenes name: built each in a World of its own, from the folder's content

// The scenes a release build registers; the level scene stands for every level.
constexpr const char* kScenes[] = {"first", "main_menu", "1"};

struct SceneNames {
  std::set<std::string> texts;                // the fixed label texts, shown or hidden
  std::vector<std::string> missing_clips;     // clips it asked for that could not be read
  std::vector<std::string> language_buttons;  // main menu: the language each button sets, 1 to 5
  std::vector<std::string> missing_widgets;   // widgets the layout file places that it has not
};

void CollectTexts(GameObject& o, std::set<std::string>& out) {
  if (auto* label = o.GetComponent<Langauge_Changer_UI_Text>()) {
    if (label->save_orignal_word)
      out.insert(label->temp);
    else if (auto* text = o.GetComponent<Text>())
      out.insert(text->text);
  }
  for (size_t i = 0; i < o.childCount(); ++i) CollectTexts(*o.child(i), out);
}

SceneNames NamesOf(const char* scene, const std::string& audio) {
  World world;
  GameClipLibrary(world).folder = audio;
  RegisterScenes(world);
  GameManager::level_no = 1;
  world.LoadSceneNow(scene);
  SceneNames out;
  for (GameObject* root : world.Roots()) CollectTexts(*root, out.texts);
  out.missing_clips = GameClipLibrary(world).missing();
  for (const WidgetLook& look : world.service<LayoutContentSource>().Get(world.log()).Scene(scene)) {
    GameObject* o = world.Find(look.widget);
    if (!o || !o->GetComponent<RectTransform>()) out.missing_widgets.push_back(look.widget);
  }
  if (std::string_view(scene) == "main_menu")
    for (int i = 1; i <= main_menu_scene::kLanguageCount; ++i) {
      GameObject* button = world.Find(main_menu_scene::LanguageButton(i));
      auto* setter = button ? button->GetComponent<LanguageSetter>() : nullptr;
      out.language_buttons.push_back(setter ? setter->language : std::string());
    }
  return out;
}

// ---- levels: what the loader reads, then whether every wave can be placed

// A wave of k soldiers stands on k distinct spawn points inside the level's band around the
// player; short of them the wave comes smaller than its table says. The player starts on any
// point of the map, so the band around each must hold the largest wave.
void CheckWaves(const LevelContent& c, Problems& out) {
  for (int n = 1; n <= c.level_count; ++n) {
    const LevelData* L = c.Level(n);
    if (!L || L->waves.empty()) continue;
    const auto largest = std::max_element(L->waves.begin(), L->waves.end());
    for (size_t s = 0; s < L->points.size(); ++s) {
      int in_band = 0;
      for (const PointData& p : L->points) {
        const float d = Vector3::Distance(p.position, L->points[s].position);
        in_band += d >= L->min_dist && (L->max_dist == 0 || d <= L->max_dist);
      }
      if (in_band < *largest) {
        out.push_back(
            fmt::format("{}: level {}: waves[{}]: a wave of {} needs {} spawn points of map \"{}\" {} to {} from "
                        "start point {}; there are {}",
                        c.file, n, largest - L->waves.begin(), *largest, *largest, L->map, L->min_dist,
                        L->max_dist == 0 ? std::string("any distance") : fmt::format("{}", L->max_dist), s, in_band));
        break;
      }
    }
  }
}

// ---- pictures and the catalogue

std::shared_ptr<const Texture> Picture(const std::string& path, Problems& out) {
  std::string bytes, why;
  if (!ReadFileText(path, kMaxPictureBytes, bytes, why)) {
    out.push_back(fmt::format("{}: (file): {}", path, why));
    return nullptr;
  }
  auto picture = DecodePicture(bytes, path, why);
  if (!picture) out.push_back(fmt::format("{}: (file): {}", path, why));
  return picture;
}

// Every icon slot's 128-pixel cell whole inside the atlas: a cell outside shows no icon, one
// partly outside a clipped one.
void CheckAtlas(const std::string& path, Problems& out) {
  auto atlas = Picture(path, out);
  if (!atlas) return;
  const auto icons = catalogue::CutIcons(atlas);
  std::vector<std::string> outside, partly;
  for (int k = 1; k <= catalogue::kIconSlots; ++k) {
    const auto& icon = static_cast<size_t>(k) < icons.size() ? icons[static_cast<size_t>(k)] : nullptr;
    if (!icon)
      outside.push_back(std::to_string(k));
    else if (icon->width != catalogue::kAtlasCell || icon->height != catalogue::kAtlasCell)
      partly.push_back(std::to_string(k));
  }
  if (outside.empty() && partly.empty()) return;
  std::vector<std::string> parts;
  if (!outside.empty())
    parts.push_back(fmt::format("icon{} {} outside it", outside.size() == 1 ? "" : "s", fmt::join(outside, ", ")));
  if (!partly.empty())
    parts.push_back(fmt::format("icon{} {} partly outside", partly.size() == 1 ? "" : "s", fmt::join(partly, ", ")));
  out.push_back(fmt::format("{}: (picture): {}x{}, smaller than the {}x{} atlas of {}-pixel cells: {}", path,
                            atlas->width, atlas->height, catalogue::kAtlasSide, catalogue::kAtlasSide,
                            catalogue::kAtlasCell, fmt::join(parts, "; ")));
}

void CheckCatalogueText(const std::string& path, const std::string& store_prefix, Problems& out) {
  std::string text, why;
  if (!ReadFileText(path, catalogue::kMaxTextBytes, text, why)) {
    out.push_back(fmt::format("{}: (file): {}", path, why));
    return;
  }
  catalogue::Text read;
  if (!catalogue::Read(text, store_prefix, read, why)) out.push_back(fmt::format("{}: (file): {}", path, why));
}

void CheckPromotion(const std::string& dir, const std::string& store_prefix, Problems& out) {
  const std::string builtin = dir + "/promotion/";
  CheckCatalogueText(builtin + "catalogue.txt", store_prefix, out);
  CheckAtlas(builtin + "icons.jpg", out);
  for (int k = 1; k <= catalogue::kInterstitialSlots; ++k) Picture(builtin + fmt::format("house{}.jpg", k), out);

  // The sample site: per account folder, the game's catalogue and atlas, and the house
  // interstitial pictures of each screen and age.
  std::error_code ec;
  if (!fs::is_directory(dir + "/site", ec)) {
    out.push_back(fmt::format("{}/site: (folder): missing; a run serves the promotion site from it", dir));
    return;
  }
  std::vector<fs::path> accounts;
  for (const auto& e : fs::directory_iterator(dir + "/site", ec))
    if (e.is_directory() && e.path().filename() != "more") accounts.push_back(e.path());
  std::sort(accounts.begin(), accounts.end());
  for (const fs::path& account : accounts) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(account, ec))
      if (e.is_directory()) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
      const std::string folder = p.string() + "/";
      if (fs::exists(p / "compaign.html") || fs::exists(p / "ads.jpg")) {
        CheckCatalogueText(folder + "compaign.html", store_prefix, out);
        CheckAtlas(folder + "ads.jpg", out);
        continue;
      }
      for (int k = 1; k <= catalogue::kInterstitialSlots; ++k) Picture(folder + fmt::format("{}.jpg", k), out);
    }
  }
}

}  // namespace

std::vector<std::string> CheckContent(const std::string& dir) {
  SetContentDir(dir);
  Problems out;

  const LevelContent levels = LoadLevelContent(dir + "/levels.json");
  Append(out, levels.errors);
  CheckWaves(levels, out);

  const bool levels_read = WasRead(levels.file, levels.errors) && levels.level_count > 0;
  const HudContent hud = LoadHudContent(dir + "/hud.json");
  Append(out, hud.errors);
  for (size_t n = 0; n < hud.countdown_seconds.size(); ++n)
    if (levels_read && hud.countdown_seconds[n] > 0 && static_cast<int>(n) > levels.level_count)
      out.push_back(fmt::format("{}: countdowns: level {}: {} has levels 1 to {} only", hud.file, n, levels.file,
                                levels.level_count));

  const WeaponsContent weapons = LoadWeaponsContent(dir + "/weapons.json");
  Append(out, weapons.errors);

  const RewardContent rewards = LoadRewardContent(dir + "/rewards.json");
  Append(out, rewards.errors);
  for (const GiftData& g : rewards.gifts) {
    const std::string at = fmt::format("{}: gifts[{}].level", rewards.file, g.entry);
    if (levels_read && g.level > levels.level_count)
      out.push_back(fmt::format("{}: {} has levels 1 to {} only", at, levels.file, levels.level_count));
    else if (WasRead(weapons.file, weapons.errors) && g.level > weapons.Count())
      out.push_back(fmt::format("{}: level {} gives weapon {}, and {} has weapons 1 to {} only", at, g.level, g.level,
                                weapons.file, weapons.Count()));
  }

  // Every tab of the item store sells something.
  const ItemPacks packs = LoadItemPacks(dir + "/item_packs.json");
  Append(out, packs.errors);
  for (int i = 0; i < kStoreItemCount && WasRead(packs.file, packs.errors); ++i)
    if (packs.Of(static_cast<StoreItem>(i)).empty())
      out.push_back(fmt::format("{}: packs: no \"{}\" pack; its page of the item store is empty", packs.file,
                                StoreItemName(static_cast<StoreItem>(i))));
  Append(out, LoadCoinPacks(dir + "/coin_packs.json").errors);
  const BuildSettings settings = LoadBuildSettings(dir + "/build_settings.json");
  Append(out, settings.errors);

  // Languages: each file whole, one for every language the menu offers.
  const std::vector<std::string> paths = LanguageFilesIn(dir + "/languages");
  std::vector<LanguageFile> languages(static_cast<size_t>(main_menu_scene::kLanguageCount) + 1);
  for (size_t n = 0; n < std::max(paths.size(), languages.size()); ++n) {
    if (n >= paths.size() || paths[n].empty()) {
      if (n < languages.size())
        out.push_back(fmt::format("{}/languages: language {}: no file \"{}-<name>.xml\"", dir, n, n));
      continue;
    }
    // The reader names a file by its name alone; a check of some folder names its path.
    LanguageFile f = ReadLanguageFile(paths[n]);
    if (!f.error.empty()) out.push_back(fmt::format("{}/languages/{}", dir, f.error));
    f.file = paths[n];
    if (n < languages.size()) languages[n] = std::move(f);
  }

  // What the scenes name, against the languages and the clips; each text and clip is told of
  // once, with the first scene that names it.
  const std::string audio = dir + "/audio";
  std::map<std::string, std::string> text_scene, clip_scene;
  const LayoutContent layout = LoadLayoutContent(dir + "/layout.json");
  Append(out, layout.errors);
  for (const auto& [scene, looks] : layout.scenes)
    if (std::find(std::begin(kScenes), std::end(kScenes), scene) == std::end(kScenes) &&
        scene != "weapon_selection" && scene != "test_weapon_selection")
      out.push_back(fmt::format("{}: scenes.{}: the game has no such scene", layout.file, scene));
  for (const char* scene : kScenes) {
    const SceneNames names = NamesOf(scene, audio);
    // Without a level table the level scene is not built whole, nor the shop with a weapon
    // refused: their widgets' absence would only repeat the table's own error.
    const bool built_whole = std::string(scene) == "1"           ? levels_read
                             : std::string(scene) == "main_menu" ? weapons.errors.empty()
                                                                 : true;
    for (const std::string& w : names.missing_widgets)
      if (built_whole) out.push_back(fmt::format("{}: scenes.{}.{}: the scene has no such widget", layout.file, scene, w));
    for (const std::string& text : names.texts) text_scene.emplace(text, scene);
    for (const std::string& clip : names.missing_clips) clip_scene.emplace(clip, scene);
    for (size_t i = 0; i < names.language_buttons.size(); ++i) {
      const LanguageFile& f = languages[i + 1];
      if (!f.file.empty() && f.error.empty() && f.lang != names.language_buttons[i])
        out.push_back(fmt::format("{}: LANG: \"{}\", and the main menu's button {} sets \"{}\"", f.file, f.lang, i + 1,
                                  names.language_buttons[i]));
    }
  }
  // A file that stopped reading has said so; the keys past that point are not counted again.
  for (const LanguageFile& f : languages) {
    if (f.file.empty() || !f.error.empty()) continue;
    for (const auto& [text, scene] : text_scene)
      if (!f.entries.count(text))
        out.push_back(fmt::format("{}: key \"{}\": missing; scene \"{}\" shows it", f.file, text, scene));
  }
  for (const auto& [clip, scene] : clip_scene) {
    // The loader's own words for why the file gave no clip.
    Log why;
    const std::string path = audio + "/" + clip + ".wav";
    LoadClip(path, clip, why);
    const std::string reason = why.entries().empty() ? std::string("cannot be read") : why.entries().back().text;
    out.push_back(fmt::format("{}: (file): scene \"{}\" plays it: {}", path, scene, reason));
  }

  CheckPromotion(dir, settings.store_details_prefix, out);
  return out;
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  const std::string dir = options.dir.empty() ? ContentDir() : options.dir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << dir << ": not a folder\n";
    return 1;
  }
  const std::vector<std::string> problems = CheckContent(dir);
  for (const std::string& p : problems) err << p << "\n";
  if (problems.empty())
    out << dir << ": the content is sound\n";
  else
    out << dir << ": " << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
  return problems.empty() ? 0 : 1;
}

}  // namespace ws
