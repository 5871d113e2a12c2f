// The text lookup beside a plain hash-map find, the Arabic shaping of one label, and the
// loading of one shipped language file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "localization/LanguageFile.h"
#include "localization/Language_Changer_Manager.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/text/ArabicFixer.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

constexpr int kFrench = 2;

LanguageFile Shipped(int language) {
  LanguageFile f = ReadLanguageFile(LanguageFilesIn().at(static_cast<size_t>(language)));
  if (!f.error.empty() || f.entries.empty()) std::abort();
  return f;
}

std::vector<std::string> KeysOf(const LanguageFile& f) {
  std::vector<std::string> keys;
  for (auto& [k, v] : f.entries) keys.push_back(k);
  return keys;
}

Language_Changer_Manager& MakeManager(World& w) {
  w.BeginBuild();
  auto& m = w.CreateObject("Texts").AddComponent<Language_Changer_Manager>();
  m.languageFiles = LanguageFilesIn();
  w.EndBuild();
  return m;
}

// Each of the French file's keys in turn, as the labels of a panel ask for them.
void BM_GetText(benchmark::State& state) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, kFrench);
  Language_Changer_Manager& m = MakeManager(w);
  const std::vector<std::string> keys = KeysOf(Shipped(kFrench));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.GetText(keys[i]));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_GetText);

// The same keys found in a plain map, the translation copied out as GetText hands it back.
void BM_TextMapFind(benchmark::State& state) {
  const LanguageFile f = Shipped(kFrench);
  const std::unordered_map<std::string, std::string> map(f.entries.begin(), f.entries.end());
  const std::vector<std::string> keys = KeysOf(f);
  size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(keys[i]);
    std::string text = it == map.end() ? keys[i] : it->second;
    benchmark::DoNotOptimize(text);
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_TextMapFind);

// A 40-character label with a number, as the Arabic file has them.
void BM_ShapeArabicLabel(benchmark::State& state) {
  const std::string label = "شارك اللعبة مع أصدقائك واحصل على 10 عملة";
  for (auto _ : state) benchmark::DoNotOptimize(ArabicFixer::Fix(label, false, true));
}
BENCHMARK(BM_ShapeArabicLabel);

// What a language change costs: the French file read, parsed and put in the tables.
void BM_LoadLanguageFile(benchmark::State& state) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, kFrench);
  Language_Changer_Manager& m = MakeManager(w);
  for (auto _ : state) {
    m.language_has_been_changed();
    benchmark::DoNotOptimize(m.key_text_dictionary.size());
  }
}
BENCHMARK(BM_LoadLanguageFile);

}  // namespace
}  // namespace ws
