#include "localization/LanguageFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/ContentDir.h"
#include "platform/Parse.h"

namespace ws {

namespace {

namespace fs = std::filesystem;

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

int LineAt(std::string_view text, ptrdiff_t offset) {
  offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// All the text inside an element, nested elements included, in document order. Walked without
// recursion: a hostile file may nest as deep as its size allows.
std::string TextContent(const pugi::xml_node& element) {
  std::string out;
  pugi::xml_node n = element.first_child();
  while (n && n != element) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != element && !n.next_sibling()) n = n.parent();
    if (n != element) n = n.next_sibling();
  }
  return out;
}

// After a failed parse the tree holds what came before the error, and its last element may
// be cut short. It counts as read only if it parses whole on its own.
bool ReadWhole(std::string_view text, const pugi::xml_node& last, ptrdiff_t error_offset) {
  const ptrdiff_t start = last.offset_debug() - 1;  // the offset is of the name, after '<'
  if (start < 0 || start >= error_offset) return false;
  std::string_view piece = text.substr(static_cast<size_t>(start), static_cast<size_t>(error_offset - start));
  piece = piece.substr(0, piece.rfind('>') + 1);  // a whole element ends with its closing '>'
  pugi::xml_document alone;
  pugi::xml_parse_result r =
      alone.load_buffer(piece.data(), piece.size(), kParseOptions | pugi::parse_fragment, pugi::encoding_utf8);
  pugi::xml_node first = alone.first_child();
  return first && first.type() == pugi::node_element && (r || first.next_sibling());
}

}  // namespace

LanguageFile ParseLanguageFile(std::string_view text, std::string file_name) {
  LanguageFile out;
  out.file = std::move(file_name);
  const bool cut = text.size() > kMaxLanguageFileBytes;
  if (cut) text = text.substr(0, kMaxLanguageFileBytes);

  // Stops the reading at `offset` with `what`.
  auto fail = [&](ptrdiff_t offset, const std::string& what) {
    out.error = fmt::format("{}:{}: {}; reading stopped there, {} {} kept", out.file, LineAt(text, offset), what,
                            out.entries.size(), out.entries.size() == 1 ? "entry" : "entries");
    return out;
  };

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  const ptrdiff_t error_at = parsed ? static_cast<ptrdiff_t>(text.size()) : parsed.offset;
  const std::string parse_error =
      cut ? fmt::format("the file is larger than {} bytes", kMaxLanguageFileBytes)
          : fmt::format("not well-formed XML ({})", parsed.description());

  pugi::xml_node root = doc.document_element();
  if (!root) return fail(error_at, parsed ? "no <Language> root element" : parse_error);
  if (std::string_view(root.name()) != "Language")
    return fail(root.offset_debug(), fmt::format("the root element is <{}>, not <Language>", root.name()));
  // Attribute values of a start tag cut short may be cut too.
  if (!parsed) {
    size_t tag_end = text.find('>', static_cast<size_t>(std::max<ptrdiff_t>(root.offset_debug(), 0)));
    if (tag_end == std::string_view::npos || static_cast<ptrdiff_t>(tag_end) >= error_at)
      return fail(error_at, parse_error);
  }
  pugi::xml_attribute id = root.attribute("ID");
  if (!id) return fail(root.offset_debug(), "<Language> has no \"ID\" attribute");
  int number = 0;
  if (!ParseInt(std::string(id.value()), number))
    return fail(root.offset_debug(), fmt::format("\"ID\" is \"{}\", not a whole number", id.value()));
  out.id = number;
  out.lang = root.attribute("LANG").value();

  pugi::xml_node last;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling())
    if (e.type() == pugi::node_element) last = e;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    if (!parsed && e == last && !ReadWhole(text, e, error_at)) break;
    pugi::xml_attribute key = e.attribute("key");
    if (!key) return fail(e.offset_debug(), fmt::format("<{}> has no \"key\" attribute", e.name()));
    auto [it, added] = out.entries.try_emplace(key.value(), TextContent(e));
    if (!added) return fail(e.offset_debug(), fmt::format("the key \"{}\" is given twice", key.value()));
  }
  if (!parsed || cut) return fail(error_at, parse_error);
  return out;
}

LanguageFile ReadLanguageFile(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LanguageFile out;
    out.file = name;
    out.error = fmt::format("{}: cannot be opened", name);
    return out;
  }
  // One byte past the limit tells a file at the limit from a larger one.
  std::string text(kMaxLanguageFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseLanguageFile(text, name);
}

std::vector<std::string> LanguageFilesIn(const std::string& folder) {
  const fs::path dir = folder.empty() ? fs::path(ContentDir()) / "languages" : fs::path(folder);
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(dir, ec)) {
    const std::string name = f.path().filename().string();
    const size_t dash = name.find('-');
    int n = 0;
    if (f.path().extension() != ".xml" || dash == std::string::npos || !ParseInt(name.substr(0, dash), n) || n < 0 ||
        n > kMaxLanguageNumber)
      continue;
    found.emplace_back(n, f.path().string());
  }
  // Sorted by number, then by name: of two files claiming one number the first by name is it.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [n, path] : found) {
    if (static_cast<size_t>(n) >= out.size()) out.resize(static_cast<size_t>(n) + 1);
    if (out[static_cast<size_t>(n)].empty()) out[static_cast<size_t>(n)] = path;
  }
  return out;
}

}  // namespace ws
