/*
 * Plays the game through a fixed list of screens with console commands and reports layout
 * problems: covered or low buttons, texts that do not fit, missing pictures, widgets off the
 * screen. RunAudit calls AuditScreens, which walks ScreenStates, sends each state's commands to
 * the current Run and passes a reached screen to AuditScreen, whose checks append their findings
 * to one list of lines. A state continues from the one before it unless marked fresh, so their
 * order matters. One TextMeasure and one LanguageTable serve the entire walk.
 */
#include "app/Audit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include <fmt/format.h>

#include "app/Console.h"
#include "app/Runner.h"
#include "app/SiteAddresses.h"
#include "app/SiteServer.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/Language_Changer_Manager.h"
#include "localization/LanguageFile.h"
#include "platform/Fields.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/purchases/PurchaseStore.h"
#include "platform/text/ArabicFixer.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiPointer.h"
#include "platform/window/Window.h"
#include "scenes/Scenes.h"

namespace ws {

namespace {

namespace fs = std::filesystem;

// The places where common Linux distributions install the same font; the first one that opens is
// used.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

// The sizes a player's screen comes in: the reference, and a 19.5:9 phone held either way.
struct ScreenSize {
  int width, height;
};
// Placement and text checks run at this size alone; only the off-screen check goes through kSizes.
constexpr ScreenSize kReference{1280, 720};
constexpr ScreenSize kSizes[] = {{1280, 720}, {1560, 720}, {720, 1560}};
constexpr float kMinTouchHeight = 48;
constexpr float kBackdropAlpha = 0.5f;  // a modal's backdrop dims at least this much

// An object counts as within itself. A null ancestor gives false, because the walk stops before
// comparing a null parent.
bool IsWithin(const GameObject& o, const GameObject* ancestor) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// True for the same object and for parent and child at any distance, such as a button and its
// caption; siblings are not related.
bool Related(const GameObject& a, const GameObject& b) { return IsWithin(a, &b) || IsWithin(b, &a); }

template <class T>
T* Enabled(const GameObject& o) {
  // A disabled component is treated like a missing one, so callers test a single pointer.
  auto* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// An image counts only if it leaves something on screen: not almost transparent, not filled to
// zero and not of zero size.
const Image* VisibleImage(const UiNode& n) {
  const Image* img = Enabled<Image>(*n.object);
  return img && img->color.a > 0.01f && img->fillAmount > 0 && n.rect.width > 0 && n.rect.height > 0 ? img : nullptr;
}

const RawImage* VisibleRaw(const UiNode& n) {
  const RawImage* raw = Enabled<RawImage>(*n.object);
  return raw && raw->color.a > 0.01f && n.rect.width > 0 && n.rect.height > 0 ? raw : nullptr;
}

// The rectangle is not tested here, unlike for images: CheckTexts must still see a text whose
// rectangle is too small. Callers that need an area test it themselves.
const Text* VisibleText(const UiNode& n) {
  const Text* t = Enabled<Text>(*n.object);
  return t && !t->text.empty() && t->color.a > 0.01f ? t : nullptr;
}

bool Interactive(const GameObject& o) { return Enabled<Button>(o) || Enabled<Slider>(o); }

// A button or slider counts even with nothing drawn for it, so an invisible press target off the
// screen is still reported.
bool Visible(const UiNode& n) { return VisibleImage(n) || VisibleRaw(n) || VisibleText(n) || Interactive(*n.object); }

// Allows half a pixel at each edge for layout rounding: at 1280 wide, a rectangle from 0.4 to
// 1279.6 covers the width.
bool CoversScreen(const ScreenRect& r, float w, float h) {
  return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= w - 0.5f && r.y + r.height >= h - 0.5f;
}

// A full-screen backdrop that dims what is behind it.
bool IsBackdrop(const UiNode& n, float w, float h) {
  const Image* img = VisibleImage(n);
  const RawImage* raw = VisibleRaw(n);
  return ((img && img->color.a >= kBackdropAlpha) || (raw && raw->color.a >= kBackdropAlpha)) &&
         CoversScreen(n.rect, w, h);
}

// Needs more than half a pixel in common on both axes, so neighbours that merely touch do not
// overlap. With one ending at x 100, another starting at 100 is clear of it and one starting at 99
// is not.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
         b.y < a.y + a.height - 0.5f;
}

// Keeps the last canvas met on the way up, which is the outermost; nested canvases therefore share
// one answer. Null if there is none.
const GameObject* TopCanvas(const GameObject& o) {
  const GameObject* top = nullptr;
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Canvas>()) top = p;
  return top;
}

Vector2 Centre(const ScreenRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::string Px(float v) { return fmt::format("{}", std::lround(v)); }

// Reports widgets that cannot be pressed, read or seen as they should at the reference size. The
// nodes must be in drawing order, since "behind" is judged by index. An empty modal_path means the
// screen has no modal panel.
void CheckPlacement(const std::vector<UiNode>& nodes, const std::string& state, const std::string& modal_path,
                    World& world, std::vector<std::string>& out) {
  const float W = static_cast<float>(kReference.width), H = static_cast<float>(kReference.height);
  const GameObject* modal = modal_path.empty() ? nullptr : world.Find(modal_path);
  if (!modal_path.empty()) {
    if (!modal || !modal->activeInHierarchy()) {
      out.push_back(fmt::format("{}: {}: the modal panel is not showing", state, modal_path));
      // Once reported as not showing, the panel is dropped, so the checks below treat the screen
      // as having none and do not report every button as behind it.
      modal = nullptr;
    } else if (std::none_of(nodes.begin(), nodes.end(),
                            [&](const UiNode& n) { return IsWithin(*n.object, modal) && IsBackdrop(n, W, H); })) {
      // The backdrop may be the panel itself or anything inside it; one drawn elsewhere does not
      // count.
      out.push_back(fmt::format("{}: {}: no full-screen dimmed backdrop behind the modal panel", state, modal_path));
    }
  }
  // Drawn before the modal panel: behind it.
  size_t modal_index = nodes.size();
  // If the panel has no node of its own, the index stays at the list's end and every widget
  // outside the panel counts as drawn before it.
  for (size_t i = 0; modal && i < nodes.size(); ++i)
    if (nodes[i].object == modal) modal_index = i;
  // What takes a press at each interactive widget's middle: itself, or what covers it.
  std::vector<const UiNode*> open;  // interactive widgets a press reaches
  for (size_t index = 0; index < nodes.size(); ++index) {
    const UiNode& n = nodes[index];
    if (!Interactive(*n.object) || n.rect.width <= 0 || n.rect.height <= 0) continue;
    const std::string path = PathOf(*n.object);
    GameObject* hit = UiPointer::HitTest(nodes, Centre(n.rect));
    // A hit on the widget's own child, such as the caption of a button, still presses the widget.
    if (hit && !IsWithin(*hit, n.object)) {
      const UiNode* cover = nullptr;
      for (const UiNode& m : nodes)
        if (m.object == hit) cover = &m;
      // Being covered by the modal panel or by a full-screen backdrop is the purpose of a prompt
      // and is not reported.
      const bool behind_modal = modal && IsWithin(*hit, modal) && !IsWithin(*n.object, modal);
      if (!behind_modal && !(cover && IsBackdrop(*cover, W, H)))
        out.push_back(fmt::format("{}: {}: covered at its middle by {}", state, path, PathOf(*hit)));
      // A covered widget takes no press, so it is also left out of the overlap, height and picture
      // checks, which use the open list.
      continue;
    }
    // Behind the modal: drawn before it, or drawn after it on its own canvas (then it shows
    // through the panel meant to cover it).
    if (modal && !IsWithin(*n.object, modal) && (index < modal_index || TopCanvas(*n.object) == TopCanvas(*modal)))
      out.push_back(fmt::format("{}: {}: takes presses behind the modal panel {}", state, path, modal_path));
    open.push_back(&n);
  }
  // Starting the inner loop at i + 1 compares each pair once and reports it once, under the name
  // of the one drawn first.
  for (size_t i = 0; i < open.size(); ++i) {
    for (size_t j = i + 1; j < open.size(); ++j)
      // A target filling the whole screen (an ad's picture) lies under whatever is drawn on it.
      if (!Related(*open[i]->object, *open[j]->object) && Overlap(open[i]->rect, open[j]->rect) &&
          !CoversScreen(open[i]->rect, W, H))
        out.push_back(fmt::format("{}: {}: overlaps {}", state, PathOf(*open[i]->object), PathOf(*open[j]->object)));
    // Only the height is held to the limit, with half a pixel for rounding: 47.6 passes and 47 is
    // reported.
    if (open[i]->rect.height < kMinTouchHeight - 0.5f)
      out.push_back(fmt::format("{}: {}: a touch target {} px high (at least {})", state, PathOf(*open[i]->object),
                                Px(open[i]->rect.height), kMinTouchHeight));
  }
  // A label is read where it stands: nothing drawn after it may sit on its middle, short of a
  // full-screen backdrop (a prompt over the screen it belongs to).
  for (size_t index = 0; index < nodes.size(); ++index) {
    const UiNode& n = nodes[index];
    if (!VisibleText(n) || n.rect.width <= 0 || n.rect.height <= 0) continue;
    GameObject* hit = UiPointer::HitTest(nodes, Centre(n.rect));
    // A hit on the text itself, on the button that holds it or on its own child does not cover it.
    if (!hit || Related(*hit, *n.object)) continue;
    size_t hit_index = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].object == hit) hit_index = i;
    bool behind_prompt = false;  // a full-screen backdrop drawn between the two
    // Looks from just after the text up to and including the object hit. For a text at 3 and a hit
    // at 8, nodes 4 to 8 are examined, so the hit may itself be the backdrop.
    for (size_t i = index + 1; i <= hit_index && i < nodes.size(); ++i) behind_prompt |= IsBackdrop(nodes[i], W, H);
    // Something drawn before the text lies under it and hides nothing, even if it is what takes
    // the press.
    if (hit_index > index && !behind_prompt)
      out.push_back(fmt::format("{}: {}: a text covered at its middle by {}", state, PathOf(*n.object), PathOf(*hit)));
  }
  // A button is seen by its plate or a picture on it; a caption alone floats unpressable-looking.
  for (const UiNode* b : open) {
    const bool drawn = std::any_of(nodes.begin(), nodes.end(), [&](const UiNode& m) {
      return IsWithin(*m.object, b->object) && (VisibleImage(m) || VisibleRaw(m));
    });
    // A slider is exempt; for a button, a picture on itself or on any descendant is enough.
    if (!drawn && !Enabled<Slider>(*b->object))
      out.push_back(fmt::format("{}: {}: a button with nothing drawn for it", state, PathOf(*b->object)));
  }
  for (const UiNode& n : nodes) {
    if (n.depth == 0) continue;  // the canvas itself
    const Image* img = VisibleImage(n);
    // A flat image needs no picture; any other must have a sprite with a texture behind it.
    if (img && !img->flat && !(img->sprite && img->sprite->texture))
      out.push_back(fmt::format("{}: {}: an image without a picture", state, PathOf(*n.object)));
    if (const RawImage* raw = VisibleRaw(n); raw && !raw->texture)
      out.push_back(fmt::format("{}: {}: a raw image without a picture", state, PathOf(*n.object)));
  }
}

// Lays the screen out afresh for each size, because positions at the reference size say nothing
// about a narrow or upright screen.
void CheckOnScreen(World& world, const std::string& state, std::vector<std::string>& out) {
  // A screen that holds the device in landscape (the level) is never drawn upright.
  const ScreenOrientation turn = world.app().orientation;
  const bool landscape = turn == ScreenOrientation::LandscapeLeft || turn == ScreenOrientation::LandscapeRight;
  for (const ScreenSize& s : kSizes) {
    if (landscape && s.height > s.width) continue;
    const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    for (const UiNode& n : LayoutUi(world, s.width, s.height)) {
      if (n.depth == 0 || !Visible(n)) continue;
      const ScreenRect& r = n.rect;
      // Half a pixel over an edge is let pass as rounding. At 720 wide, a button at x 700 that is
      // 40 wide ends at 740 and is reported.
      if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > W + 0.5f || r.y + r.height > H + 0.5f)
        out.push_back(fmt::format("{}: {}: off the screen at {}x{} (x {} to {}, y {} to {})", state, PathOf(*n.object),
                                  s.width, s.height, Px(r.x), Px(r.x + r.width), Px(r.y), Px(r.y + r.height)));
    }
  }
}

// Checks that each text fits its rectangle, for a translated label in every language and not just
// the one in use.
void CheckTexts(const std::vector<UiNode>& nodes, const std::string& state, TextMeasure& measure,
                const Translations& translations, std::vector<std::string>& out) {
  for (const UiNode& n : nodes) {
    const Text* text = VisibleText(n);
    if (!text) continue;
    // The text is measured at the size it has on screen: a font size of 24 at scale 1.5 is
    // measured at 36.
    const int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * n.scale));
    const int wrap = TextWrapWidth(*text, n.rect);
    std::vector<std::pair<std::string, std::string>> versions;
    auto* label = n.object->GetComponent<Langauge_Changer_UI_Text>();
    // Such a label keeps its translation key in temp, and that key is looked up, not the text now
    // displayed.
    if (label && label->save_orignal_word && translations) versions = translations(label->temp);
    // A text that is not translated is checked once as it stands; the empty language name keeps "
    // in ..." out of the message.
    if (versions.empty()) versions.emplace_back("", text->text);
    for (const auto& [language, shown] : versions) {
      if (shown.empty()) continue;
      const TextMeasure::Size size = measure.Measure(shown, px, wrap);
      const std::string in = language.empty() ? std::string() : " in " + language;
      // One pixel over is allowed: in a 100 px rectangle a width of 101 passes and 102 is
      // reported. Height is looked at only when the width fits, so a text gives at most one line
      // per language.
      if (size.widest_word > n.rect.width + 1 || size.width > n.rect.width + 1)
        out.push_back(fmt::format("{}: {}: \"{}\"{} is {} px wide in a {} px wide rectangle", state, PathOf(*n.object),
                                  shown, in, std::max(size.widest_word, size.width), Px(n.rect.width)));
      else if (size.height > n.rect.height + 1)
        out.push_back(fmt::format("{}: {}: \"{}\"{} is {} px high in a {} px high rectangle", state,
                                  PathOf(*n.object), shown, in, size.height, Px(n.rect.height)));
    }
  }
}

// A text and a picture that partly overlap: the words run into the picture. A picture the
// text lies wholly on (its plate, a panel's sheet) is its background; one it is drawn with
// from behind a prompt's backdrop, or a full-screen picture, is not looked at.
void CheckTextsOverPictures(const std::vector<UiNode>& nodes, const std::string& state, TextMeasure& measure,
                            std::vector<std::string>& out) {
  // Works on the words as currently shown, not on every translation, and on their measured area
  // instead of the label's rectangle, which is often much larger.
  const float W = static_cast<float>(kReference.width), H = static_cast<float>(kReference.height);
  for (size_t ti = 0; ti < nodes.size(); ++ti) {
    const UiNode& t = nodes[ti];
    const Text* text = VisibleText(t);
    if (!text || t.rect.width <= 0 || t.rect.height <= 0) continue;
    const int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * t.scale));
    const TextMeasure::Size size = measure.Measure(text->text, px, TextWrapWidth(*text, t.rect));
    // A width of 0 means nothing could be measured, for instance without a font, so there is no
    // area to compare.
    if (size.width <= 0) continue;
    // Where the words stand, less the line's empty space above and below the letters.
    ScreenRect words = AlignText(*text, t.rect, static_cast<float>(size.width), static_cast<float>(size.height));
    const float inset_y = static_cast<float>(px) * 0.2f, inset_x = 2;
    // At 30 px the inset is 6 above and below and 2 at each side, so words measured at 200 by 40
    // are compared as 196 by 28.
    words = {words.x + inset_x, words.y + inset_y, words.width - 2 * inset_x, words.height - 2 * inset_y};
    for (size_t pi = 0; pi < nodes.size(); ++pi) {
      const UiNode& p = nodes[pi];
      const Image* img = VisibleImage(p);
      // A flat image or one without a sprite is no picture here; a visible raw image always is.
      const bool picture = (img && !img->flat && img->sprite) || VisibleRaw(p);
      // A picture that is the text's own object or an ancestor of it is its plate and is passed
      // over even if the words stick out.
      if (!picture || IsWithin(*t.object, p.object) || CoversScreen(p.rect, W, H) || !Overlap(words, p.rect)) continue;
      const ScreenRect& r = p.rect;
      if (words.x >= r.x && words.y >= r.y && words.x + words.width <= r.x + r.width &&
          words.y + words.height <= r.y + r.height)
        continue;  // the text stands on the picture
      bool behind_prompt = false;
      // Either of the two may have been drawn first, so the span runs from the lower index to the
      // higher: for 4 and 7, in either order, nodes 5 to 7 are examined.
      for (size_t i = std::min(ti, pi) + 1; i <= std::max(ti, pi); ++i) behind_prompt |= IsBackdrop(nodes[i], W, H);
      if (!behind_prompt)
        out.push_back(fmt::format("{}: {}: \"{}\" runs into the picture {}", state, PathOf(*t.object), text->text,
                                  PathOf(*p.object)));
    }
  }
}

// Every language file's text for a key, as a label shows it (Arabic shaped for display).
class LanguageTable {
 public:
  // Reads every language file once, so that looking up a label later touches no disk.
  LanguageTable() {
    const std::vector<std::string> files = LanguageFilesIn();
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].empty()) continue;
      LanguageFile f = ReadLanguageFile(files[i]);
      f.file = fs::path(files[i]).filename().string();
      // The position in the full list identifies the language, so i is compared and not the count
      // of files read: a skipped empty entry would shift that count.
      arabic_.push_back(static_cast<int>(i) == Language_Changer_Manager::kArabic);
      files_.push_back(std::move(f));
    }
  }
  // Gives one pair of file name and shown text per language, in the order the files were read.
  std::vector<std::pair<std::string, std::string>> operator()(const std::string& key) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < files_.size(); ++i) {
      auto it = files_[i].entries.find(key);
      // A key absent from a file stands for itself, so the untranslated word is measured for that
      // language.
      const std::string& text = it == files_[i].entries.end() ? key : it->second;
      out.emplace_back(files_[i].file, arabic_[i] ? ArabicFixer::Fix(text, false, true) : text);
    }
    return out;
  }

 private:
  // The two vectors run in parallel: arabic_[i] belongs to files_[i], so they must grow together.
  std::vector<LanguageFile> files_;
  std::vector<bool> arabic_;
};

// One run of the game as a player's device would run it, with the simulated store and ads.
struct Run {
  // Members are destroyed in reverse order: the console first, then the world it works on, then
  // the site server.
  SiteServer site;  // outlives the world
  std::unique_ptr<World> world;
  std::unique_ptr<Console> console;

  explicit Run(const std::vector<std::pair<std::string, int>>& saves) {
    WorldOptions wo;
    // Saves live in memory, so a run starts with exactly the values listed for it and leaves
    // nothing behind for the next.
    wo.store = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : saves) wo.store->SetInt(key, value);
    world = std::make_unique<World>(std::move(wo));
    PlayOptions play;
    play.date = "2026-06-01";  // one day for every run: what the date decides (daily ads, gifts) stays put
    // The services and device options go in before the first scene loads, since behaviours ask for
    // them as they start; PurchaseHandler, for one, reads the store in its Start.
    InstallPurchaseStore(*world, std::make_shared<SimulatedPurchaseStore>(*world, PurchaseOutcome::Approve));
    InstallCurlHttp(*world);
    ApplyDeviceOptions(*world, play);
    ChooseSiteAddresses(*world, play, site);
    RegisterScenes(*world);
    world->LoadSceneNow("first");
    console = std::make_unique<Console>(*world);
  }
};

}  // namespace

// Does not throw: on failure it leaves a message in error_ and no font path, after which Measure
// returns zero sizes.
TextMeasure::TextMeasure() {
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return;
  }
  for (const char* f : kFontFiles)
    if (std::ifstream(f).good()) {
      font_path_ = f;
      return;
    }
  error_ = "no DejaVu Sans font found (install fonts-dejavu-core)";
}

// The fonts are closed before the library shuts down, because closing one after TTF_Quit is not
// valid.
TextMeasure::~TextMeasure() {
  for (auto& [px, f] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
  TTF_Quit();
}

// Opens each pixel size once and keeps it for the measurer's lifetime. A failed open is kept as
// null as well, so it is not tried again for every text.
void* TextMeasure::Font(int px) {
  for (auto& [size, f] : fonts_)
    if (size == px) return f;
  TTF_Font* f = TTF_OpenFont(font_path_.c_str(), px);
  if (f) TTF_SetFontDirection(f, TTF_DIRECTION_LTR);  // labels arrive in display order, as the window draws them
  fonts_.emplace_back(px, f);
  return f;
}

// Renders the text with SDL_ttf to learn its real size, then measures its words one by one. The
// result is all zeros for an empty text or when no font can be used.
TextMeasure::Size TextMeasure::Measure(const std::string& text, int px, int wrap) {
  Size out;
  if (font_path_.empty() || text.empty()) return out;
  px = std::clamp(px, 4, 256);  // as the window's text cache clamps it
  auto* font = static_cast<TTF_Font*>(Font(px));
  if (!font) return out;
  SDL_Color white{255, 255, 255, 255};
  // A wrap width of 0 or less means a single line that may grow as wide as it needs.
  SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                            : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (s) {
    out.width = s->w;
    out.height = s->h;
    SDL_FreeSurface(s);
  }
  // SDL_ttf breaks a word longer than the wrap width inside the word: that does not fit either.
  size_t start = 0;
  // Splits at spaces and line breaks: "Play now" measures "Play" and then "now". After the last
  // word end equals the length, so start passes it and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    // Two separators in a row give an empty word, which is skipped.
    if (end > start) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0)
        out.widest_word = std::max(out.widest_word, w);
    }
    start = end + 1;
  }
  return out;
}

// One layout at the reference size feeds the first three checks, so their findings describe the
// same picture. The nodes point at objects of the world, which must not be stepped while they are
// in use.
std::vector<std::string> AuditScreen(World& world, const std::string& state, const std::string& modal,
                                     TextMeasure& measure, const Translations& translations) {
  std::vector<std::string> out;
  const std::vector<UiNode> nodes = LayoutUi(world, kReference.width, kReference.height);
  CheckPlacement(nodes, state, modal, world, out);
  CheckTexts(nodes, state, measure, translations, out);
  CheckTextsOverPictures(nodes, state, measure, out);
  CheckOnScreen(world, state, out);
  return out;
}

std::vector<std::string> AuditScreens(const AuditOptions& options, std::ostream& err) {
  std::vector<std::string> problems;
  TextMeasure measure;
  if (!measure.ok()) {
    // A missing font becomes a problem of its own, so the audit cannot pass without it; the
    // placement checks still run, while texts measure as zero.
    problems.push_back("audit: texts: " + measure.error());
  }
  const LanguageTable languages;
  const Translations translations = [&](const std::string& key) { return languages(key); };

  std::unique_ptr<Window> window;
  // A window is wanted only for pictures. If there is no display or folder, the audit goes on
  // without one and says so on err, without counting a problem.
  if (options.pictures && !options.out.empty()) {
    std::string why;
    if (Window::DisplayAvailable(why)) {
      WindowOptions wo;
      wo.hidden = true;
      wo.vsync = false;
      window = Window::Open(wo, why);
    }
    if (!window) err << "wavestrike: no pictures without a window (" << why << "); the report only\n";
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (ec) {
      err << "wavestrike: cannot make " << options.out << ": " << ec.message() << "\n";
      window.reset();
    }
  }

  std::unique_ptr<Run> run;
  for (const ScreenState& s : ScreenStates()) {
    if (!run || s.fresh) {
      // The pointer is reset while the old world still exists, so it carries no press or target
      // into the next one.
      if (window) window->pointer().Reset();
      // The old run is destroyed before the new one is built; a plain assignment would construct
      // the new world and site server while the old ones were still alive.
      run.reset();
      run = std::make_unique<Run>(s.saves);
    }
    bool reached = true;
    for (const std::string& line : s.commands) {
      const std::string answer = run->console->Execute(line);
      // A command answered with "false" stops the state just like an error, so "active
      // Canvas/Settings" works as a test that the screen was really reached.
      if (answer.rfind("error", 0) == 0 || answer == "false") {
        problems.push_back(fmt::format("{}: not reached: \"{}\" answered \"{}\"", s.name, line, answer));
        reached = false;
        break;
      }
    }
    // An unreached screen is not audited. The run stays where the commands stopped, so later
    // states that continue from it may fail in turn, up to the next fresh one.
    if (!reached) continue;
    std::vector<std::string> found = AuditScreen(*run->world, s.name, s.modal, measure, translations);
    problems.insert(problems.end(), found.begin(), found.end());
    if (window) {
      window->Draw(*run->world);
      std::string error;
      // Each picture is named after its state, such as settings.png, so state names must be unique
      // and valid as file names. A failed save is only mentioned on err.
      if (!window->SaveScreenshot((fs::path(options.out) / (s.name + ".png")).string(), error))
        err << "wavestrike: " << error << "\n";
    }
  }
  return problems;
}

// Problems go to err and the summary to out. The return value suits a process exit status: 0 with
// no problems, otherwise 1. The screen count is the length of the list, including states that were
// not reached.
int RunAudit(const AuditOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> problems = AuditScreens(options, err);
  for (const std::string& p : problems) err << p << "\n";
  out << fmt::format("{} screens, {} problems\n", ScreenStates().size(), problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace ws

namespace ws {

// How a player reaches each screen. The menu comes in through the first scene with consent
// declined and the first language chosen; the level is entered from the menu's buttons.
const std::vector<ScreenState>& ScreenStates() {
  // Each entry holds a name, the commands leading there, the modal panel if any, whether to begin
  // a new run, and its saves. Commands start from where the previous entry ended: level_selection
  // first presses Back in the settings that the entry before it opened. Inserting, removing or
  // moving an entry therefore means adjusting the commands of the one after it.
  static const std::vector<ScreenState> states = {
      {"consent", {"step 2", "active Canvas/ConsentDialog"}, "Canvas/ConsentDialog", true},
      {"language_choice", {"press Canvas/ConsentDialog/No", "step 500", "active Canvas/Languages"}, ""},
      {"main_menu", {"press Canvas/Languages/Language1", "step 30", "active Canvas/MainMenu"}, ""},
      {"settings", {"press Canvas/MainMenu/Settings", "step 60", "active Canvas/Settings"}, ""},
      {"level_selection",
       {"press Canvas/Settings/Back", "step 60", "press Canvas/MainMenu/Play", "step 60",
        "active Canvas/LevelSelection"},
       ""},
      {"weapon_shop",
       {"press Canvas/LevelSelection/Back", "step 60", "press Canvas/MainMenu/Shop", "step 60",
        "active Canvas/WeaponSelection"},
       ""},
      {"weapon_upgrades",
       {"press Canvas/WeaponSelection/Weapons/Weapon1/Owned/UpgradeButton", "step 60", "active Canvas/WeaponUpgrade"},
       ""},
      {"item_store",
       {"press Canvas/WeaponUpgrade/BackButton", "step 30", "press Canvas/WeaponSelection/BackButton", "step 60",
        "press Canvas/MainMenu/Store", "step 60", "active Canvas/ItemStore"},
       ""},
      {"coin_store",
       {"press Canvas/ItemStore/BackButton", "step 60", "press Canvas/MainMenu/GetCoins", "step 60",
        "active Canvas/CoinStore"},
       ""},
      {"exit_prompt",
       {"press Canvas/CoinStore/OkButton", "step 60", "press Canvas/MainMenu/Exit", "step 60", "active Canvas/RateUs"},
       "Canvas/RateUs"},
      {"rate_prompt",
       {"press Canvas/RateUs/Back", "step 60", "activate Canvas/WantToRate", "step 30"},
       "Canvas/WantToRate"},
      {"house_interstitial",
       {"press Canvas/WantToRate/No", "step 60", "send HouseAd Show_Custom_Interstitial", "step 30",
        "active HouseAd/Picture"},
       "HouseAd"},
      {"level_start",
       {"step 360", "press HouseAd/Picture/Close", "step 30", "press Canvas/MainMenu/Play", "step 60",
        "press Canvas/LevelSelection/Level1", "step 400", "active InGameGUI/StartPanel"},
       ""},
      {"level_tutorial", {"press InGameGUI/StartPanel/StartButton", "step 120", "active InGameGUI/TutorialMian"}, ""},
      {"ad_overlay", {"send InGameGUI CallGameWon", "step 300", "active AdOverlay"}, "AdOverlay"},
      {"share", {"press AdOverlay/Close", "step 30", "active InGameGUI/LevelSuccessPanel/SharePanel"},
       "InGameGUI/LevelSuccessPanel/SharePanel"},
      {"won", {"press InGameGUI/LevelSuccessPanel/SharePanel/Close", "step 30", "active InGameGUI/LevelSuccessPanel"},
       "InGameGUI/LevelSuccessPanel"},
      {"level_hud",
       {"press InGameGUI/LevelSuccessPanel/Next", "step 400", "press Canvas/LevelSelection/Level2", "step 400", "press InGameGUI/StartPanel/StartButton", "step 60",
        "press InGameGUI/GamePlayCanvas/WeaponSwitchButton", "step 60",
        "active InGameGUI/GamePlayCanvas/PauseButton"},
       ""},
      {"pause", {"press InGameGUI/GamePlayCanvas/PauseButton", "step 30", "active InGameGUI/PausePanel"},
       "InGameGUI/PausePanel"},
      {"gift",
       {"press InGameGUI/PausePanel/ResumeButton", "step 30", "send InGameGUI CallGameWon", "step 300",
        "press AdOverlay/Close", "step 30", "active InGameGUI/GiftPanel2"},
       "InGameGUI/GiftPanel2"},
      {"failed",
       {"press InGameGUI/GiftPanel2/Ok", "step 30", "press InGameGUI/LevelSuccessPanel/SharePanel/Close", "step 30",
        "press InGameGUI/LevelSuccessPanel/Next", "step 400", "press Canvas/LevelSelection/Level3", "step 400", "press InGameGUI/StartPanel/StartButton", "step 60",
        "send InGameGUI CallGameFail", "step 300", "press AdOverlay/Close", "step 30",
        "active InGameGUI/LevelFailPanel"},
       "InGameGUI/LevelFailPanel"},
      // A player five wins in, at the first level with a clock; its win upgrades the armour.
      {"level_hud_timer",
       {"step 2", "press Canvas/ConsentDialog/No", "step 500", "press Canvas/Languages/Language1", "step 30",
        "press Canvas/MainMenu/Play", "step 60", "press Canvas/LevelSelection/Level6", "step 400",
        "press InGameGUI/StartPanel/StartButton", "step 120", "active InGameGUI/GamePLayUiCanvas/TimeRemain"},
       "", true, {{"levels_unlocked", 6}, {"RunningLevel", 5}}},
      {"armour",
       {"send InGameGUI CallGameWon", "step 300", "press AdOverlay/Close", "step 300",
        "active InGameGUI/ArmourUpgradedPanel"},
       "InGameGUI/ArmourUpgradedPanel"},
  };
  return states;
}

}  // namespace ws
