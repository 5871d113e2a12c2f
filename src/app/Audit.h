#pragma once
// `wavestrike audit --out DIR`: every screen a player meets, reached as a player reaches it
// (the real scenes, driven through the developer console: buttons pressed, frames stepped), and
// checked for what a player would call broken:
// - two visible buttons or sliders on top of each other (unless one holds the other), a widget
//   covered at its middle by something that is not a full-screen backdrop, a modal panel
//   without a full-screen dimmed backdrop or letting a press through to what is behind it;
// - a visible image without a picture that is not marked as a flat colour (Image::flat);
// - a text that does not fit its rectangle at its drawn size, measured with SDL_ttf and the
//   window's font, in every language file (Arabic shaped as the labels shape it);
// - anything visible off the screen at 1280x720 and at a phone's 19.5:9 both ways (1560x720,
//   720x1560, the canvas scaled as the window scales it), a touch target under 48 px high.
// Each problem is one line "state: widget path: what"; with a display one PNG per state is
// written into DIR (the state's name as file name).
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace ws {

class World;

struct AuditOptions {
  std::string out;          // folder of the pictures (made if missing); empty: no pictures
  bool pictures = true;     // false: the report only, even with a display
};

struct ScreenState {
  ScreenState(std::string n, std::vector<std::string> c, std::string m = {}, bool f = false,
              std::vector<std::pair<std::string, int>> s = {})
      : name(std::move(n)), commands(std::move(c)), modal(std::move(m)), fresh(f), saves(std::move(s)) {}
  std::string name;                   // also the picture's file name
  std::vector<std::string> commands;  // console lines from the state before it
  std::string modal;                  // the panel that must cover the rest and take its input
  bool fresh = false;                 // starts a new run (a new World) before its commands
  std::vector<std::pair<std::string, int>> saves;  // what the new run's player has saved
};

// The screens, in the order they are visited. Each state's commands run on the world the
// state before it left (unless it starts fresh).
const std::vector<ScreenState>& ScreenStates();

// Measures a text as the window draws it: the size of the block SDL_ttf renders at `pixel_size`
// wrapped at `wrap` pixels (0: one line), and the widest single word.
class TextMeasure {
 public:
  TextMeasure();
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  bool ok() const { return font_path_.size() > 0; }
  const std::string& error() const { return error_; }
  struct Size {
    int width = 0, height = 0, widest_word = 0;
  };
  Size Measure(const std::string& text, int pixel_size, int wrap);

 private:
  void* Font(int pixel_size);
  std::string font_path_, error_;
  std::vector<std::pair<int, void*>> fonts_;
};

// The problems of the world's screen as it stands, each "state: path: what". `translations`
// gives, for a label's key, its text in each language (language file name, text).
using Translations = std::function<std::vector<std::pair<std::string, std::string>>(const std::string& key)>;
std::vector<std::string> AuditScreen(World& world, const std::string& state, const std::string& modal,
                                     TextMeasure& measure, const Translations& translations);

// Visits every state and returns every problem; writes the pictures when asked and a window opens.
std::vector<std::string> AuditScreens(const AuditOptions& options, std::ostream& err);

// Prints each problem to `err`, a summary to `out`; 0 when every screen is sound, 1 otherwise.
int RunAudit(const AuditOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ws
