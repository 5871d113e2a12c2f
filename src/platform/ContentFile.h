#pragma once
// Reading what comes from outside the build: content files a designer (or a player's copy of
// the game) can change, downloaded documents, console input. Every file is read against a
// size bound, checked before reading and again while reading (/dev/zero and pipes report no
// size), and every JSON document against a nesting bound, so no input can exhaust memory or
// drive a recursion deep enough to overflow the stack.
//
// A content loader is a Reader of its own (the checks of its file, on a ContentReader) and
// one shared tail, ContentLoader<Content, Reader>: its Parse for text handed in, its Load for
// a file. The world reads the content through a ContentSource (platform/ContentSource.h).
#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/FileCache.h"

namespace ws {

inline constexpr size_t kMaxContentFileBytes = size_t(4) << 20;  // the largest shipped file is 32 KB
inline constexpr int kMaxJsonDepth = 256;                        // lists and objects inside each other

// The whole file into `out`, or false with why, phrased to follow the file's name:
// "cannot be read" or "is larger than N bytes, the limit for this file".
bool ReadFileText(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// A JSON document from text, or false with why, phrased to follow "is": "not valid JSON: ..."
// (with the parser's line and column) or "nested more than 256 levels deep". Never throws on
// bad text. Defined for nlohmann::json and nlohmann::ordered_json.
template <class Json>
bool ParseJsonText(std::string_view text, Json& out, std::string& why);

// A content file's document as its loader starts from it: the name messages use, and the
// document or why there is none ("cannot be read", "is not valid JSON: ...", ...).
struct ContentJson {
  std::string file;
  std::optional<nlohmann::json> root;
  std::string error;
};
ContentJson ReadContentJson(const std::string& path, size_t maxBytes = kMaxContentFileBytes);
ContentJson ParseContentJson(std::string_view text, const std::string& file);

// What the Readers share: their content, errors as "file: where: what", and the checks every
// kind of file makes.
template <class Content>
class ContentReader {
 public:
  explicit ContentReader(Content& c) : c_(c) {}

  void Error(std::string_view where, std::string_view what) {
    c_.errors.push_back(fmt::format("{}: {}: {}", c_.file, where, what));
  }
  void Unreadable(const std::string& why) { Error("(file)", why); }

 protected:
  // Every member of `obj` not in `allowed` is an "unknown field" (at where.name).
  void Fields(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto& item : obj.items()) {
      const std::string& k = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
        Error(where.empty() ? k : where + "." + k, "unknown field");
    }
  }

  // The object `key` of `obj`: null when absent, or (with its error) when it is another value.
  const nlohmann::json* Section(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_object()) {
      Error(key, "must be an object");
      return nullptr;
    }
    return &*it;
  }

  // Each entry, with its place ("packs[2]"), of a file that holds one list and nothing else:
  // an object of `key` alone. False, with the error, when there is no such list.
  template <class Entry>
  bool EachEntry(const nlohmann::json& root, const char* key, Entry&& entry) {
    if (!root.is_object()) {
      Error("(file)", fmt::format("must be an object with a \"{}\" list", key));
      return false;
    }
    Fields(root, {key}, "");
    auto list = root.find(key);
    if (list == root.end() || !list->is_array()) {
      Error(key, fmt::format("must be a list of {}", key));
      return false;
    }
    for (size_t i = 0; i < list->size(); ++i) entry((*list)[i], fmt::format("{}[{}]", key, i));
    return true;
  }

  // The whole number `key` of the object, from lo to hi; false, with its error, when it is
  // missing or another value.
  bool Whole(const nlohmann::json& obj, const char* key, const std::string& at, int lo, int hi, int& out) {
    auto it = obj.find(key);
    const std::string where = at.empty() ? std::string(key) : at + "." + key;  // a top-level field
    if (it == obj.end()) {
      Error(where, "missing");
      return false;
    }
    if (!it->is_number_integer() || it->template get<long long>() < lo || it->template get<long long>() > hi) {
      Error(where, fmt::format("must be a whole number from {} to {}", lo, hi));
      return false;
    }
    out = static_cast<int>(it->template get<long long>());
    return true;
  }

  Content& c_;
};

// The content a Reader makes of a document. A Reader is built on the content and has
//   void Read(const nlohmann::json& root);      every check of the file's entries
//   void Unreadable(const std::string& why);    the file gave no document: say what plays instead
// Content is read on the way into a scene: whatever goes wrong is that file's error, never an
// exception out of the scene load.
template <class Content, class Reader>
Content ReadContent(const ContentJson& json) {
  Content c;
  c.file = json.file;
  Reader reader(c);
  if (!json.root) {
    reader.Unreadable(json.error);
    return c;
  }
  try {
    reader.Read(*json.root);
  } catch (const std::exception& e) {
    reader.Unreadable(fmt::format("cannot be read: {}", e.what()));
  }
  return c;
}

// A loader's two doors, for its Reader: text handed in (tests, tools, fuzzing), and a file
// read from disk (`fallback` when no path is given).
template <class Content, class Reader>
struct ContentLoader {
  static Content Parse(std::string_view text, const std::string& name) {
    return ReadContent<Content, Reader>(ParseContentJson(text, name));
  }
  // A file is read and checked once per process while it stays the same file; every world
  // gets its own copy.
  static Content Load(const std::string& path, const std::string& fallback) {
    const std::string& file = path.empty() ? fallback : path;
    const std::optional<FileStamp> stamp = FileStampOf(file);
    auto& cache = FileCache<Content>::template Shared<Reader>();
    if (stamp)
      if (std::optional<Content> read = cache.Find(file, *stamp)) return *std::move(read);
    Content c = ReadContent<Content, Reader>(ReadContentJson(file));
    if (stamp) cache.Keep(file, *stamp, c);
    return c;
  }
};

}  // namespace ws
