/*
 * Runs one typed command line against a live world and answers with one string. Execute escapes
 * whatever Run returns; Run splits the line into words and picks a branch by the first. Objects
 * are looked up through Resolve and fields through Locate, which hand back null and fill the error
 * text that the command then returns. Game frames advance only in `step` and `wait`, through
 * StepFrame, so the other commands act between frames. Split drops quotes, so commands that take
 * JSON or a label read it again from the raw line with RestAfter.
 */
#include "app/Console.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Fields.h"
#include "platform/Parse.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/text/Escaped.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Widgets.h"
#include "scenes/Behaviours.h"

namespace ws {

namespace {

// Split and RestAfter must share this test: if they disagreed on what ends a word, RestAfter would
// cut the line at another place than Split did.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A value as an answer quotes it: its start, enough to find it, not a whole pasted document.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 60;
  if (text.size() <= kShown) return std::string(text);
  // Steps back over UTF-8 continuation bytes until the first byte left out starts a character.
  // With a three-byte character at bytes 59 to 61, cut goes from 60 to 59 and 59 bytes are kept.
  // The index is in range because the text is longer than kShown here.
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  // The count is the size of the whole value, not of the part left out.
  return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

// The line after its first n words, as typed (quotes kept): the JSON of a `set`.
std::string RestAfter(const std::string& line, size_t n) {
  // Skips words by the same quoting rule as Split. For `set "A B" T.f  "x y"` and n = 3 it passes
  // `set`, `"A B"` and `T.f`, and returns `"x y"` with its quotes. A line with no more than n
  // words gives an empty string.
  size_t i = 0;
  for (size_t word = 0; word < n; ++word) {
    while (i < line.size() && Blank(line[i])) ++i;
    // Each quote passed flips the state, so blanks inside quotes do not end the word. An unclosed
    // quote takes the rest of the line.
    bool quoted = false;
    while (i < line.size() && (quoted || !Blank(line[i]))) quoted ^= line[i++] == '"';
  }
  while (i < line.size() && Blank(line[i])) ++i;
  size_t end = line.size();
  while (end > i && Blank(line[end - 1])) --end;
  return line.substr(i, end - i);
}

// Behaviours in the list that the object does not own, by pointer and instance id together, are
// passed over. Two of one type give the name twice.
FieldValue TypeNames(const GameObject& o) {
  FieldValue::List names;
  for (const auto& b : o.behaviours())
    if (o.Owns(b.get(), b->instanceId())) names.emplace_back(b->typeName());
  return names;
}

// Ordinary values are left out to keep the tree short: no "active" means the object's own switch
// is on, no "tag" means Untagged, and no "behaviours" or "children" means there are none. The
// switch is the object's own, so a child under an inactive parent is not marked for that.
FieldValue TreeOf(GameObject& o, bool transforms) {
  FieldValue::Object j;
  j.emplace_back("name", o.name);
  if (!o.activeSelf()) j.emplace_back("active", false);
  if (o.tag() != "Untagged") j.emplace_back("tag", o.tag());
  if (FieldValue names = TypeNames(o); !names.list()->empty()) j.emplace_back("behaviours", std::move(names));
  if (transforms) {
    j.emplace_back("position", ToValue(o.transform().position()));
    j.emplace_back("rotation", ToValue(o.transform().eulerAngles()));
  }
  FieldValue::List kids;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) kids.push_back(TreeOf(*c, transforms));
  if (!kids.empty()) j.emplace_back("children", std::move(kids));
  return j;
}

// Walks parent before children, so paths come out in tree order. The break lists an object once
// even when it carries two behaviours of the type.
void CollectCarriers(GameObject& o, const std::string& type, FieldValue::List& out) {
  for (const auto& b : o.behaviours())
    if (o.Owns(b.get(), b->instanceId()) && type == b->typeName()) {
      out.emplace_back(PathOf(o));
      break;
    }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) CollectCarriers(*c, type, out);
}

// Every behaviour's switch, read and written like a field: `get PATH Animator.enabled`.
const Field& EnabledField() {
  // Static, so the address that Locate returns stays valid after the call. Both functions use the
  // behaviour pointer unchecked, so this field must never be used without an owner.
  static const Field f{"enabled", false, [](const Behaviour* b) { return FieldValue(b->enabled()); },
                       [](Behaviour* b, const FieldValue& v, FieldWrite& w) {
                         bool on = false;
                         // A value that does not convert leaves the switch as it was; the caller
                         // reports the error held in w.
                         if (!FromValue(v, on, w)) return false;
                         b->set_enabled(on);
                         return true;
                       },
                       {}};
  return f;
}

// The parts of a sprite a field holds: `Image.sprite.rect` (x, y, width, height in its
// texture's pixels) and `Image.sprite.pivot`.
std::string SpritePart(const Field& f, const Behaviour* owner, const std::string& part) {
  // The field's value is only the sprite's name, so the sprite itself is fetched through the
  // field's find_asset. A null field answers "null"; a value that is not a string, or a field
  // without find_asset, ends in the "holds no sprite" error.
  FieldValue name = f.get(owner);
  if (name.isNull()) return "null";
  const std::string* n = name.string();
  AssetPtr found = n && f.find_asset ? f.find_asset(owner, typeid(Sprite), *n) : nullptr;
  if (!found) return fmt::format("error: {} holds no sprite", f.name);
  // The cast relies on the lookup above having asked for a Sprite. `found` has to stay in scope as
  // long as this reference is used.
  const auto& sprite = *static_cast<const Sprite*>(found.get());
  if (part == "rect")
    return ToJson(FieldValue::List{FieldValue(static_cast<long long>(sprite.x)), FieldValue(static_cast<long long>(sprite.y)),
                                   FieldValue(static_cast<long long>(sprite.width)),
                                   FieldValue(static_cast<long long>(sprite.height))});
  if (part == "pivot") return ToJson(ToValue(sprite.pivot));
  return fmt::format("error: a sprite has rect and pivot, not {}", part);
}

}  // namespace

// Quotes group blanks into a word and are themselves dropped: `send "My Door" Open ""` gives four
// words, the last one empty. They may open in mid-word, and there is no way to escape one.
std::vector<std::string> Console::Split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  // `any` records that a word has begun even if it has no characters yet; without it `""` would be
  // lost, since cur is empty in both cases.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && Blank(c)) {
      if (any) words.push_back(std::move(cur));
      // A moved-from string has no promised content, so it is cleared before the next word is
      // built.
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) words.push_back(std::move(cur));
  return words;
}

// The order of the tests decides the type: 5 becomes an int, and a whole number outside the int
// range is tried as a float instead of being cut down. Split has already removed quotes, so `"5"`
// is a number here too.
Arg Console::ParseArg(const std::string& w) {
  if (w == "true") return Arg{true};
  if (w == "false") return Arg{false};
  long l;
  if (ParseInt(w, l) && l >= INT32_MIN && l <= INT32_MAX) return Arg{static_cast<int>(l)};
  float f;
  if (ParseFloat(w, f)) return Arg{f};
  return Arg{w};
}

std::string Console::Escape(const std::string& text) { return Escaped(text); }

// Writes `error` only on failure; callers test the pointer. Each command looks its object up
// afresh, so no pointer is kept across frames.
GameObject* Console::Resolve(const std::string& path, std::string& error) const {
  GameObject* o = world_.Find(path);
  if (!o) error = fmt::format("error: no object at {}", path);
  return o;
}

// Both `step` and `wait` come through here, so the hook, when set, runs once before every frame
// they advance.
void Console::StepFrame() {
  if (before_frame) before_frame();
  world_.Step();
}

// On success `owner` is the behaviour to pass to the field's functions, or null for the path "-".
// Only the first dot splits, so any later dot stays in the field name; Get takes its part off
// beforehand.
const Field* Console::Locate(const std::string& path, const std::string& type_field, Behaviour*& owner,
                             std::string& error) const {
  size_t dot = type_field.find('.');
  // Refuses a missing dot and an empty side: `Image`, `.sprite` and `Image.` all fail here.
  if (dot == std::string::npos || dot == 0 || dot + 1 == type_field.size()) {
    error = fmt::format("error: {} is not TYPE.FIELD", type_field);
    return nullptr;
  }
  std::string type = type_field.substr(0, dot), name = type_field.substr(dot + 1);
  owner = nullptr;
  const OpTable* table = nullptr;
  if (path == "-") {
    table = FindOpTable(type);
    if (!table) {
      error = fmt::format("error: no class {} is known", type);
      return nullptr;
    }
  } else {
    GameObject* o = Resolve(path, error);
    if (!o) return nullptr;
    // The first behaviour of the type wins; a second one on the same object cannot be reached by
    // this path.
    for (Behaviour* b : BehavioursOf(*o))
      if (type == b->typeName()) {
        owner = b;
        break;
      }
    if (!owner) {
      error = fmt::format("error: {} has no {}", path, type);
      return nullptr;
    }
    table = &owner->ops();
  }
  const Field* f = table->field(name);
  // A type's own field called "enabled" goes first. The owner test matters because EnabledField
  // cannot work on null.
  if (!f && owner && name == "enabled") f = &EnabledField();
  if (!f) {
    error = fmt::format("error: {} has no field {}", type, name);
    return nullptr;
  }
  // Keeps a per-object field from being read or written through a null owner. The reverse is
  // allowed: a class-wide field can also be named through an object.
  if (!owner && !f->isStatic) {
    error = fmt::format("error: {} belongs to each {}; name the object's path instead of -", type_field, type);
    return nullptr;
  }
  return f;
}

std::string Console::Get(const std::vector<std::string>& w) {
  if (w.size() != 3) return "error: usage: get PATH TYPE.FIELD (PATH - for a class-wide field)";
  std::string err;
  Behaviour* owner = nullptr;
  // TYPE.FIELD.PART reads a part of what the field holds (a sprite's rect or pivot).
  std::string type_field = w[2], part;
  if (size_t first = type_field.find('.'); first != std::string::npos)
    if (size_t second = type_field.find('.', first + 1); second != std::string::npos) {
      // For `Image.sprite.rect` the dots are at 5 and 12, so part is "rect" and type_field shrinks
      // to `Image.sprite`, which Locate can split.
      part = type_field.substr(second + 1);
      type_field.resize(second);
    }
  const Field* f = Locate(w[1], type_field, owner, err);
  if (!f) return err;
  return part.empty() ? ToJson(f->get(owner)) : SpritePart(*f, owner, part);
}

std::string Console::Add(const std::vector<std::string>& w, const std::string& json) {
  // Only a lower bound, as JSON with blanks in it splits into several words; the same holds in
  // Set.
  if (w.size() < 3) return "error: usage: add PATH TYPE [JSON object of fields]";
  std::string err;
  GameObject* o = Resolve(w[1], err);
  if (!o) return err;
  FieldValue fields = FieldValue::Object{};
  if (!json.empty()) {
    if (!ParseJson(json, fields, err)) return fmt::format("error: {} is {}", Quoted(json), err);
    // configure takes the object out with std::get, which throws on any other kind, so arrays and
    // plain values must stop here.
    if (!std::holds_alternative<FieldValue::Object>(fields.v))
      return "error: the fields go in a JSON object, {\"field\": value, ...}";
  }
  // The fields are in place before the behaviour wakes, as a scene's are.
  auto configure = [&](Behaviour& b) {
    for (const auto& [name, value] : std::get<FieldValue::Object>(fields.v)) {
      const Field* f = b.ops().field(name);
      if (!f && name == "enabled") f = &EnabledField();
      // Class-wide fields are refused, so adding one behaviour cannot change a value shared by the
      // others.
      if (!f || f->isStatic) {
        err = fmt::format("error: {} has no field {}", w[2], name);
        return false;
      }
      if (!f->set) {
        err = fmt::format("error: {}.{} cannot be written", w[2], name);
        return false;
      }
      FieldWrite write{world_, {}};
      if (!f->set(&b, value, write)) {
        err = fmt::format("error: {}.{} {}", w[2], name, write.error);
        return false;
      }
    }
    return true;
  };
  if (AddBehaviourByName(*o, w[2], configure)) return fmt::format("added {} to {}", w[2], PathOf(*o));
  // configure fills err whenever it returns false, so an empty err means that no field was at
  // fault and the type name is.
  return err.empty() ? fmt::format("error: no behaviour is called {}", w[2]) : err;
}

std::string Console::Remove(const std::vector<std::string>& w) {
  if (w.size() != 2 && w.size() != 3) return "error: usage: remove PATH [TYPE]";
  std::string err;
  GameObject* o = Resolve(w[1], err);
  if (!o) return err;
  if (w.size() == 2) {
    world_.Destroy(o);
    // Answers with the path as typed, since the object has already been handed to Destroy.
    return fmt::format("removed {}", w[1]);
  }
  for (Behaviour* b : BehavioursOf(*o))
    if (w[2] == b->typeName()) {
      // Returns right after the first match, so a second behaviour of the type stays.
      world_.Destroy(b);
      return fmt::format("removed {} from {}", w[2], w[1]);
    }
  return fmt::format("error: {} has no {}", w[1], w[2]);
}

// A finger on the screen: the game's touches (the stick, the zoom slider) and the interface's
// presses both see it, as they see a real finger in the window.
std::string Console::Touch(const std::vector<std::string>& w) {
  // No frame runs here. For the game to have a frame with the finger held, a `step` must come
  // between `down` and `up`.
  if (w.size() != 5) return "error: usage: touch down|move|up FINGER X Y (screen pixels, 0 0 at the bottom left)";
  const std::string& phase = w[1];
  long finger;
  float x, y;
  if (!ParseInt(w[2], finger) || finger < 0 || finger > 9) return "error: FINGER is 0 to 9";
  if (!ParseFloat(w[3], x) || !ParseFloat(w[4], y)) return "error: touch takes the screen point X Y";
  const int id = static_cast<int>(finger), pointer = 100 + id;  // the window's finger pointers
  const int sw = world_.app().screenWidth, sh = world_.app().screenHeight;
  Input& in = world_.input();
  // A touch that has ended may still be in the list but does not count as held, so the finger can
  // go down again.
  const bool held = std::any_of(in.touches().begin(), in.touches().end(), [&](const ws::Touch& t) {
    return t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
  const Vector2 p{x, y};
  if (phase == "down") {
    if (held) return fmt::format("error: finger {} is already down", id);
    in.BeginTouch(id, p);
    return pointer_.Down(world_, pointer, p, sw, sh) ? "down on the interface" : "down";
  }
  // Tested before the phase word, so an unknown phase with a finger that is not down gets this
  // error and not the last one.
  if (!held) return fmt::format("error: finger {} is not down", id);
  if (phase == "move") {
    in.MoveTouch(id, p);
    pointer_.Move(world_, pointer, p, sw, sh);
    return "moved";
  }
  if (phase == "up") {
    // Moves first so that the touch ends at the point given, not at the last one it was moved to.
    in.MoveTouch(id, p);
    in.EndTouch(id);
    pointer_.Up(world_, pointer, p, sw, sh);
    return "up";
  }
  return fmt::format("error: touch down, move or up, not {}", phase);
}

std::string Console::Set(const std::vector<std::string>& w, const std::string& json) {
  if (w.size() < 4) return "error: usage: set PATH TYPE.FIELD JSON (PATH - for a class-wide field)";
  std::string err;
  Behaviour* owner = nullptr;
  const Field* f = Locate(w[1], w[2], owner, err);
  if (!f) return err;
  if (!f->set) return fmt::format("error: {} cannot be written", w[2]);
  FieldValue v;
  if (!ParseJson(json, v, err)) return fmt::format("error: {} is {} (strings go in double quotes)", Quoted(json), err);
  FieldWrite write{world_, {}};
  if (!f->set(owner, v, write)) return fmt::format("error: {} {}", w[2], write.error);
  // Reads the field back, so the answer shows what it holds now, even where the setter changed the
  // value.
  return ToJson(f->get(owner));
}

std::string Console::Execute(const std::string& line) { return Escape(Run(line)); }

std::string Console::Run(const std::string& line) {
  std::vector<std::string> w = Split(line);
  if (w.empty()) return "error: empty command; " + std::string(kHelp);
  const std::string& cmd = w[0];
  // Returns an empty string when the word count, the command itself included, is right; otherwise
  // the usage error.
  auto need = [&](size_t n, const char* usage) -> std::string {
    return w.size() == n ? std::string() : fmt::format("error: usage: {}", usage);
  };
  std::string err;

  if (cmd == "help") return kHelp;
  if (cmd == "quit") {
    quit_ = true;
    return "bye";
  }
  if (cmd == "step") {
    if (!(err = need(2, "step N")).empty()) return err;
    long n;
    if (!ParseInt(w[1], n) || n < 0 || n > 10'000'000) return "error: step takes a frame count";
    for (long i = 0; i < n; ++i) StepFrame();
    return fmt::format("frame {}", world_.frameCount());
  }
  if (cmd == "wait") {
    if (!(err = need(2, "wait S")).empty()) return err;
    double s;
    if (!ParseDouble(w[1], s) || s < 0 || s > 86400) return "error: wait takes game seconds";
    if (s > 0 && world_.timeScale() == 0) return "error: game time is frozen (time scale 0)";
    // The slack absorbs rounding: ten steps of 0.1 added as doubles give 0.9999999999999999, which
    // without it would cost `wait 1` an eleventh frame. The loop also ends if the game freezes
    // time on the way, so the time answered can fall short of the target.
    double target = world_.time() + s - 1e-9;
    while (world_.time() < target && world_.timeScale() > 0) StepFrame();
    return fmt::format("frame {} time {:.3f}", world_.frameCount(), world_.time());
  }
  if (cmd == "load") {
    if (!(err = need(2, "load SCENE")).empty()) return err;
    if (!world_.HasScene(w[1]) || !world_.LoadScene(w[1])) return fmt::format("error: no scene is called {}", w[1]);
    return fmt::format("loading {} at the end of the frame", w[1]);
  }
  if (cmd == "scene") {
    SceneInfo s = world_.ActiveScene();
    return fmt::format("{} {}", s.name, s.buildIndex);
  }
  if (cmd == "tree") {
    bool transforms = false;
    std::vector<std::string> paths;
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] == "--transforms")
        transforms = true;
      else
        paths.push_back(w[i]);
    }
    if (paths.size() > 1) return "error: usage: tree [--transforms] [PATH]";
    // The answer is a list even when one path is given, so a reader can treat both forms alike.
    FieldValue::List out;
    if (!paths.empty()) {
      GameObject* o = Resolve(paths[0], err);
      if (!o) return err;
      out.push_back(TreeOf(*o, transforms));
    } else {
      for (GameObject* r : world_.Roots()) out.push_back(TreeOf(*r, transforms));
    }
    return ToJson(out);
  }
  if (cmd == "find") {
    if (!(err = need(2, "find TYPE")).empty()) return err;
    FieldValue::List out;
    for (GameObject* r : world_.Roots()) CollectCarriers(*r, w[1], out);
    return ToJson(out);
  }
  if (cmd == "get") return Get(w);
  // Three words are skipped, the command, the path and the field or type, and the rest goes on as
  // typed because JSON needs its quotes.
  if (cmd == "set") return Set(w, RestAfter(line, 3));
  if (cmd == "add") return Add(w, RestAfter(line, 3));
  if (cmd == "remove") return Remove(w);
  if (cmd == "touch") return Touch(w);
  if (cmd == "slide") {
    if (!(err = need(3, "slide PATH VALUE")).empty()) return err;
    GameObject* o = Resolve(w[1], err);
    if (!o) return err;
    float v;
    if (!ParseFloat(w[2], v)) return fmt::format("error: slide takes a number, not {}", w[2]);
    Slider* s = o->GetComponent<Slider>();
    if (!s) return fmt::format("error: {} has no slider", w[1]);
    if (!s->isActiveAndEnabled()) return fmt::format("error: the slider at {} cannot be moved now", w[1]);
    s->set_value(v);
    return ToJson(ToValue(s->value()));
  }
  if (cmd == "teleport") {
    if (!(err = need(5, "teleport PATH X Y Z")).empty()) return err;
    GameObject* o = Resolve(w[1], err);
    if (!o) return err;
    float x, y, z;
    if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y) || !ParseFloat(w[4], z))
      return "error: teleport takes three numbers X Y Z";
    o->transform().set_position({x, y, z});
    return ToJson(ToValue(o->transform().position()));
  }
  if (cmd == "active" || cmd == "activate" || cmd == "deactivate" || cmd == "text" || cmd == "press") {
    // The usage string is a temporary, but it lives until this whole condition is evaluated, so
    // the pointer is good inside need.
    if (!(err = need(2, (cmd + " PATH").c_str())).empty()) return err;
    GameObject* o = Resolve(w[1], err);
    if (!o) return err;
    // Counts the parents too, unlike the "active" entry of `tree`, which is the object's own
    // switch.
    if (cmd == "active") return o->activeInHierarchy() ? "true" : "false";
    if (cmd == "activate" || cmd == "deactivate") {
      o->SetActive(cmd == "activate");
      return cmd + "d";
    }
    if (cmd == "text") {
      Text* t = o->GetComponent<Text>();
      return t ? t->text : fmt::format("error: {} has no text", w[1]);
    }
    Button* b = o->GetComponent<Button>();
    if (!b) return fmt::format("error: {} has no button", w[1]);
    if (!b->Press()) return fmt::format("error: the button at {} cannot be pressed now", w[1]);
    return "pressed";
  }
  if (cmd == "send") {
    if (w.size() != 3 && w.size() != 4) return "error: usage: send PATH NAME [ARG]";
    GameObject* o = Resolve(w[1], err);
    if (!o) return err;
    // Counted before the call, so only an error logged while the message is handled turns the
    // answer into a failure.
    size_t errors = world_.log().Count(LogLevel::Error);
    bool found = world_.SendMessage(*o, w[2], w.size() == 4 ? ParseArg(w[3]) : Arg{}, false);
    if (!found) return fmt::format("error: nothing on {} takes {}", w[1], w[2]);
    if (world_.log().Count(LogLevel::Error) > errors) return "error: " + world_.log().entries().back().text;
    return "sent";
  }
  if (cmd == "pref") {
    if (!(err = need(2, "pref KEY")).empty()) return err;
    const PrefValue* v = world_.prefs().Find(w[1]);
    return v ? fmt::format("{} {}", PrefTypeName(TypeOf(*v)), PrefValueText(*v)) : "absent";
  }
  if (cmd == "gui") {
    // The debug buttons the last frame drew, or a press of one of them for the next frame.
    DebugGui& gui = world_.service<DebugGui>();
    if (w.size() == 1) {
      std::string labels;
      for (auto& d : gui.drawn()) labels += (labels.empty() ? "" : " | ") + d.label;
      return labels.empty() ? "no debug buttons" : labels;
    }
    // Taken from the raw line, so a label with blanks works bare or quoted: `gui Next Wave` and
    // `gui "Next Wave"` press the same button. The length test keeps a lone quote from passing as
    // a pair.
    std::string label = RestAfter(line, 1);
    if (label.size() >= 2 && label.front() == '"' && label.back() == '"') label = label.substr(1, label.size() - 2);
    return gui.Press(label) ? "pressed " + label : "error: no debug button " + label;
  }
  if (cmd == "timescale") return fmt::format("{}", world_.timeScale());
  return fmt::format("error: unknown command {}; {}", cmd, kHelp);
}

}  // namespace ws
