/*
 * Writes a run's outside events as lines of JSON and reads them back for a replay. When recording,
 * Create must succeed first; Add then builds event lines and passes them to Write, which drops
 * lines while no file is open. When replaying, Load checks the file in one pass and keeps the
 * start, the events and the end for the accessors. The static converters are used by both sides,
 * so a field renamed in one direction must be renamed in the other.
 */
#include "app/ReplayFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/net/Http.h"

namespace ws {

namespace {

// Bodies may be pictures: kept as base64 so every line stays valid UTF-8 JSON.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Each 3 bytes become 4 characters of 6 bits: "Man" is 0x4D616E, which splits into 19, 22, 5, 46
// and gives "TWFu".
std::string ReplayFile::ToBase64(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than 2 bytes.
  for (; i + 2 < in.size(); i += 3) {
    // The uint8_t casts matter where char is signed: a byte of 0x80 or more would otherwise extend
    // its sign over the other bytes.
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  // One byte left gives two characters and "==", two give three and "=". "M" is 0x4D0000, so 19
  // and 16, "TQ==".
  if (i < in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= uint8_t(in[i + 1]) << 8;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Empty text is valid and gives no bytes. After a false return, out may hold the bytes decoded so
// far.
bool ReplayFile::FromBase64(const std::string& in, std::string& out) {
  out.clear();
  if (in.size() % 4 != 0) return false;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '=') {
      // Padding only at the very end, at most two.
      if (i + 2 < in.size() || (i + 1 < in.size() && in[i + 1] != '=')) return false;
      break;
    }
    const char* at = std::strchr(kB64, c);
    // strchr also finds the terminating zero of kB64, so a zero byte in the text has to be refused
    // separately.
    if (!at || c == 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(at - kB64);
    bits += 6;
    // For "TQ==", T (19) and Q (16) make acc 1232 with 12 bits; shifting out 4 leaves 77, "M".
    // Bits already used stay in acc, and the 0xff mask hides them.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return true;
}


ReplayFile::~ReplayFile() {
  // out_ is null for an object that only loaded a file, and fclose must not be given null.
  if (out_) std::fclose(out_);
}

bool ReplayFile::Create(const std::string& path, const std::string& version, std::string& error) {
  // Mode "w" empties a file that already exists.
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    error = fmt::format("cannot write the replay file {} ({})", path, std::strerror(errno));
    return false;
  }
  path_ = path;
  Write(Json{{"replay", kFormat}, {"version", version}});
  return true;
}

void ReplayFile::Write(const Json& line) {
  if (!out_) return;
  // Without the replace handler, dump throws on text that is not UTF-8. Line breaks inside strings
  // are escaped, so one value stays one line.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

// Fields are copied after frame and kind, so one with either name would overwrite it. That is why
// an input step names its own kind "type".
void ReplayFile::Add(long frame, const char* kind, Json fields) {
  Json line{{"frame", frame}, {"kind", kind}};
  for (auto& [k, v] : fields.items()) line[k] = std::move(v);
  Write(line);
}

// On false, the events read before the bad line are still held, so the caller must not play them.
// A file without an end line loads, with end_frames_ left at -1.
bool ReplayFile::Load(const std::string& path, const std::string& version, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read the replay file {} ({})", path, std::strerror(errno));
    return false;
  }
  start_ = Json();
  events_.clear();
  end_frames_ = -1;
  end_exit_code_ = 0;
  std::string text;
  long n = 0;
  // Captures n by reference, so the message names the line being read.
  auto fail = [&](const std::string& why) {
    error = fmt::format("{} line {}: {}", path, n, why);
    return false;
  };
  while (std::getline(in, text)) {
    ++n;
    // With exceptions off, bad JSON comes back as a discarded value. An empty line counts as bad
    // too.
    Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) return fail("not a JSON object");
    if (n == 1) {
      if (!line.contains("replay") || !line["replay"].is_number_integer() || !line.contains("version") ||
          !line["version"].is_string())
        return fail("not a wavestrike replay (no \"replay\" format and \"version\")");
      const int format = line["replay"].get<int>();
      const std::string made_by = line["version"].get<std::string>();
      if (format != kFormat || made_by != version)
        return fail(fmt::format("recorded by wavestrike {} (replay format {}); this is wavestrike {} (format {}), "
                                "which plays only its own replays",
                                made_by, format, version, kFormat));
      continue;
    }
    const std::string kind = line.contains("kind") && line["kind"].is_string() ? line["kind"].get<std::string>() : "";
    if (n == 2) {
      if (kind != "start" || !line.contains("options") || !line["options"].is_object())
        return fail("the second line must be the run's start (\"kind\":\"start\" with its options)");
      start_ = std::move(line);
      continue;
    }
    // end_frames_ also marks that the end was seen, which is why a negative frame count is refused
    // below.
    if (end_frames_ >= 0) return fail("a line after the end line");
    if (kind == "end") {
      if (!line.contains("frames") || !line["frames"].is_number_integer() || line["frames"].get<long>() < 0)
        return fail("the end line has no frame count");
      end_frames_ = line["frames"].get<long>();
      end_exit_code_ = line.value("exit_code", 0);
      continue;
    }
    if (!line.contains("frame") || !line["frame"].is_number_integer() || line["frame"].get<long>() < 0)
      return fail("no frame");
    // Equal frames are fine, as several things can arrive in one: 5, 5, 7 passes and 5, 7, 6
    // fails.
    if (!events_.empty() && line["frame"].get<long>() < events_.back()["frame"].get<long>())
      return fail("its frame is before the frame of the line above");
    // Decoded only as a test; the line itself is what gets stored.
    InputEvent input;
    if (kind == "input" && !InputFromJson(line, input)) return fail("not an input step");
    if (kind == "http" && (!line.contains("request") || !line["request"].is_number_unsigned() ||
                           !line.contains("body") || !line["body"].is_string()))
      return fail("an HTTP answer needs its request number and body");
    std::string body;
    // Tested here because ResponseFromJson ignores the result of FromBase64.
    if (kind == "http" && !FromBase64(line["body"].get<std::string>(), body))
      return fail("the answer's body is not base64");
    if (kind == "clock" && (!line.contains("call") || !line["call"].is_number_unsigned() || !line.contains("t") ||
                            !line["t"].is_number_integer()))
      return fail("a clock reading needs its call number and time");
    if (kind == "console" && (!line.contains("line") || !line["line"].is_string()))
      return fail("a console line needs its text");
    if (kind == "link" && (!line.contains("started") || !line["started"].is_boolean()))
      return fail("a link's answer needs \"started\"");
    if (kind == "trace" && (!line.contains("event") || !line["event"].is_object() || !line["event"].contains("event") ||
                            !line["event"]["event"].is_string()))
      return fail("a device's event needs its traced event");
    if (kind == "log" && (!line.contains("text") || !line["text"].is_string() || !line.contains("level") ||
                          !line["level"].is_string() || !ParseLogLevel(line["level"].get<std::string>())))
      return fail("a log line needs its level and text");
    if (kind == "picture" && (!line.contains("id") || !line["id"].is_number_unsigned()))
      return fail("a picture's hand-over needs its id");
    // A missing kind is "" and ends here. A new kind passed to Add must be listed too, or Load
    // refuses the recordings that hold it.
    if (kind != "input" && kind != "http" && kind != "clock" && kind != "console" && kind != "link" && kind != "trace" &&
        kind != "log" && kind != "decoder" && kind != "picture")
      return fail(fmt::format("unknown kind \"{}\"", kind));
    // The fields the replay reads must have their types.
    try {
      // value() returns its default for a missing field but throws for one of the wrong type, so
      // these calls are made just to provoke that.
      if (kind == "http") ResponseFromJson(line);
      if (kind == "log") (void)line.value("source", std::string());
      if (kind == "link") (void)line.value("error", std::string());
    } catch (const Json::exception& e) {
      return fail(std::string("a field of the wrong type (") + e.what() + ")");
    }
    events_.push_back(std::move(line));
  }
  if (n == 0) {
    error = fmt::format("{} line 1: the file is empty", path);
    return false;
  }
  if (n == 1) {
    // Points the message at the line that should have followed the first.
    n = 2;
    return fail("the run's start is missing");
  }
  return true;
}

// Writes only the fields that the event's kind uses, so a new kind needs its own case to keep its
// data.
ReplayFile::Json ReplayFile::InputToJson(const InputEvent& e) {
  using K = InputEvent::Kind;
  Json j{{"type", InputEventKindName(e.kind)}};
  switch (e.kind) {
    case K::Key:
    case K::MouseButton:
      j["id"] = e.id;
      j["down"] = e.down;
      break;
    case K::MousePosition: j["p"] = {e.p.x, e.p.y}; break;
    case K::TouchBegin:
    case K::TouchMove:
      j["id"] = e.id;
      j["p"] = {e.p.x, e.p.y};
      break;
    case K::TouchEnd: j["id"] = e.id; break;
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
    case K::Hover:
      j["id"] = e.id;
      j["p"] = {e.p.x, e.p.y};
      j["w"] = e.w;
      j["h"] = e.h;
      break;
    case K::Axis:
      j["name"] = e.name;
      j["value"] = e.value;
      break;
    case K::Screen:
      j["w"] = e.w;
      j["h"] = e.h;
      break;
    case K::GuiPress: j["name"] = e.name; break;
  }
  return j;
}

// Reads fields by their presence, not by kind, and leaves absent ones as they were, so e should be
// a fresh event.
bool ReplayFile::InputFromJson(const Json& j, InputEvent& e) {
  if (!j.contains("type") || !j["type"].is_string() || !ParseInputEventKind(j["type"].get<std::string>(), e.kind))
    return false;
  auto num = [&](const char* k) { return j.contains(k) && j[k].is_number(); };
  if (j.contains("id")) {
    if (!j["id"].is_number_integer()) return false;
    e.id = j["id"].get<int>();
  }
  if (j.contains("down")) {
    if (!j["down"].is_boolean()) return false;
    e.down = j["down"].get<bool>();
  }
  if (j.contains("p")) {
    const Json& p = j["p"];
    // The size is tested before the elements, since indexing a const JSON array past its end is
    // undefined.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    e.p = {p[0].get<float>(), p[1].get<float>()};
  }
  if (num("w")) e.w = j["w"].get<int>();
  if (num("h")) e.h = j["h"].get<int>();
  if (j.contains("name")) {
    if (!j["name"].is_string()) return false;
    e.name = j["name"].get<std::string>();
  }
  if (num("value")) e.value = j["value"].get<float>();
  return true;
}

ReplayFile::Json ReplayFile::ResponseToJson(const HttpResponse& r) {
  return Json{{"url", r.url},          {"status", r.status},     {"body", ToBase64(r.body)},
              {"error", r.error},      {"network_error", r.isNetworkError}, {"http_error", r.isHttpError},
              {"ms", r.ms}};
}

// Missing fields take the defaults given here. A field of the wrong type throws, which Load has
// already ruled out for the lines it keeps.
HttpResponse ReplayFile::ResponseFromJson(const Json& j) {
  HttpResponse r;
  r.url = j.value("url", "");
  r.status = j.value("status", 0L);
  FromBase64(j.value("body", ""), r.body);
  r.error = j.value("error", "");
  r.isNetworkError = j.value("network_error", false);
  r.isHttpError = j.value("http_error", false);
  r.ms = j.value("ms", 0.0);
  return r;
}

}  // namespace ws
