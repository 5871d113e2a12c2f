#include "app/Console.h"

#include "app/Parse.h"


#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace ws {

namespace {

nlohmann::ordered_json TreeOf(GameObject& o) {
  nlohmann::ordered_json j;
  j["name"] = o.name;
  if (!o.activeSelf()) j["active"] = false;
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  nlohmann::ordered_json kids = nlohmann::ordered_json::array();
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) kids.push_back(TreeOf(*c));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}

}  // namespace

std::vector<std::string> Console::Split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(std::move(cur));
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

Arg Console::ParseArg(const std::string& w) {
  if (w == "true") return Arg{true};
  if (w == "false") return Arg{false};
  long l;
  if (ParseInt(w, l) && l >= INT32_MIN && l <= INT32_MAX) return Arg{static_cast<int>(l)};
  double d;
  if (ParseDouble(w, d)) return Arg{static_cast<float>(d)};
  return Arg{w};
}

GameObject* Console::Resolve(const std::string& path, std::string& error) const {
  GameObject* o = world_.Find(path);
  if (!o) error = fmt::format("error: no object at {}", path);
  return o;
}

std::string Console::Execute(const std::string& line) {
  std::vector<std::string> w = Split(line);
  if (w.empty()) return "error: empty command; " + std::string(kHelp);
  const std::string& cmd = w[0];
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
    world_.StepFrames(n);
    return fmt::format("frame {}", world_.frameCount());
  }
  if (cmd == "wait") {
    if (!(err = need(2, "wait S")).empty()) return err;
    double s;
    if (!ParseDouble(w[1], s) || s < 0 || s > 86400) return "error: wait takes game seconds";
    if (s > 0 && world_.timeScale() == 0) return "error: game time is frozen (time scale 0)";
    double target = world_.time() + s - 1e-9;
    while (world_.time() < target && world_.timeScale() > 0) world_.Step();
    return fmt::format("frame {} time {:.3f}", world_.frameCount(), world_.time());
  }
  if (cmd == "scene") {
    SceneInfo s = world_.ActiveScene();
    return fmt::format("{} {}", s.name, s.buildIndex);
  }
  if (cmd == "tree") {
    if (w.size() > 2) return "error: usage: tree [PATH]";
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    if (w.size() == 2) {
      GameObject* o = Resolve(w[1], err);
      if (!o) return err;
      out.push_back(TreeOf(*o));
    } else {
      for (GameObject* r : world_.Roots()) out.push_back(TreeOf(*r));
    }
    return out.dump();
  }
  if (cmd == "active" || cmd == "text" || cmd == "press") {
    if (!(err = need(2, (cmd + " PATH").c_str())).empty()) return err;
    GameObject* o = Resolve(w[1], err);
    if (!o) return err;
    if (cmd == "active") return o->activeInHierarchy() ? "true" : "false";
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
  if (cmd == "timescale") return fmt::format("{}", world_.timeScale());
  return fmt::format("error: unknown command {}; {}", cmd, kHelp);
}

}  // namespace ws
