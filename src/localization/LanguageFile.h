#pragma once
// One language file (content/languages/<n>-<name>.xml):
//   <Language ID="2" LANG="French">
//     <text key="Play">Jouer</text>
//   </Language>
// Every child element of the root is one entry, whatever its name: "key" is the label text it
// translates, character for character, and all text inside the element is the translation.
//
// The file is outside input. The first problem met stops the reading right there, with one
// error naming the file and the line; what was read before it is kept. Problems: not
// well-formed or cut short, no <Language> root, a missing or non-integer "ID", an entry without
// "key", a key given twice, a file larger than kMaxLanguageFileBytes (read up to the limit).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ws {

inline constexpr size_t kMaxLanguageFileBytes = 1 << 20;  // a full translation is about 10 KB

struct LanguageFile {
  std::string file;                 // the name messages use
  std::optional<int> id;            // "ID", once read
  std::string lang;                 // "LANG"
  std::unordered_map<std::string, std::string> entries;
  std::string error;                // empty when the whole file was read
};

// `text` is the file's content (at most kMaxLanguageFileBytes are read).
LanguageFile ParseLanguageFile(std::string_view text, std::string file_name);
// Reads the file at `path`; a file that cannot be opened is an error too.
LanguageFile ReadLanguageFile(const std::string& path);

// The shipped files of content/languages (or of `folder`) by language number: entry n is the
// file "<n>-<name>.xml", or empty when the folder has none for n (a missing language leaves
// its number free and every other language in place). Numbers run from 0 to
// kMaxLanguageNumber; other files are not languages.
inline constexpr int kMaxLanguageNumber = 999;
std::vector<std::string> LanguageFilesIn(const std::string& folder = {});

}  // namespace ws
