#include "platform/ContentFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>

namespace ws {

namespace {

std::string TooLarge(size_t maxBytes) { return fmt::format("is larger than {} bytes, the limit for this file", maxBytes); }

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string Detail(const char* what) {
  std::string_view s(what);
  if (s.rfind("[json.exception.", 0) == 0)
    if (size_t end = s.find("] "); end != std::string_view::npos) s.remove_prefix(end + 2);
  return std::string(s);
}

}  // namespace

bool ReadFileText(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  namespace fs = std::filesystem;
  out.clear();
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = "cannot be read: it is a folder";
    return false;
  }
  // A regular file says its size: one too large is refused without reading a byte of it.
  const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (!ec && size > maxBytes) {
    why = TooLarge(maxBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  // Devices and pipes report no size, and a file may grow while it is read: the bound holds
  // here too. One byte past it tells a file at the limit from a larger one.
  constexpr size_t kChunk = 64 * 1024;
  while (in && out.size() <= maxBytes) {
    const size_t at = out.size();
    out.resize(at + std::min(kChunk, maxBytes + 1 - at));
    in.read(out.data() + at, static_cast<std::streamsize>(out.size() - at));
    out.resize(at + static_cast<size_t>(in.gcount()));
  }
  if (out.size() > maxBytes) {
    out.clear();
    why = TooLarge(maxBytes);
    return false;
  }
  if (in.bad()) {
    out.clear();
    why = "cannot be read";
    return false;
  }
  return true;
}

template <class Json>
bool ParseJsonText(std::string_view text, Json& out, std::string& why) {
  // The parser itself keeps its place on a heap stack; the bound keeps every tree it hands out
  // shallow enough for the recursive walks that read it. A container past the bound is dropped
  // on the spot (its insides still parse, without being built), and the document is refused.
  bool tooDeep = false;
  auto bound = [&tooDeep](int depth, nlohmann::detail::parse_event_t event, Json&) {
    const bool opens =
        event == nlohmann::detail::parse_event_t::object_start || event == nlohmann::detail::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  // Too deep is said first: a document cut short inside its nesting is both.
  auto tooDeepWhy = [] { return fmt::format("nested more than {} levels deep", kMaxJsonDepth); };
  try {
    Json parsed = Json::parse(text.begin(), text.end(), bound);
    if (tooDeep) {
      why = tooDeepWhy();
      return false;
    }
    out = std::move(parsed);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number too large for a double; the message says which, and where.
    why = tooDeep ? tooDeepWhy() : "not valid JSON: " + Detail(e.what());
  } catch (const std::bad_alloc&) {
    why = "not valid JSON: too large to hold in memory";
  }
  return false;
}

template bool ParseJsonText(std::string_view, nlohmann::json&, std::string&);
template bool ParseJsonText(std::string_view, nlohmann::ordered_json&, std::string&);

ContentJson ParseContentJson(std::string_view text, const std::string& file) {
  ContentJson out;
  out.file = file;
  nlohmann::json root;
  std::string why;
  if (ParseJsonText(text, root, why))
    out.root = std::move(root);
  else
    out.error = "is " + why;
  return out;
}

ContentJson ReadContentJson(const std::string& path, size_t maxBytes) {
  std::string text, why;
  if (!ReadFileText(path, maxBytes, text, why)) return {path, std::nullopt, why};
  return ParseContentJson(text, path);
}

}  // namespace ws
