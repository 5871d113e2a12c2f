/*
 * Loads the table of the saved language and answers text lookups from it. Awake makes the first
 * manager the shared instance and loads; language_has_been_changed loads again after the saved
 * number changes. GetText answers from the table only while the number saved now equals the "ID"
 * of the loaded file, and otherwise falls back.
 */
#include "localization/Language_Changer_Manager.h"

#include <fmt/format.h>

#include "localization/LanguageFile.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "platform/localization/Localization.h"
#include "platform/text/ArabicFixer.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr const char* kUndefined = "Undefined";
}

// Both statics go back together: with objCreated left true, the next run's first manager would
// take itself for a duplicate and be destroyed.
void Language_Changer_Manager::ResetStatics() {
  objCreated = false;
  instance = {};
}

void Language_Changer_Manager::Register(Ops<Language_Changer_Manager>& ops) {
  ops.add("language_has_been_changed", &Language_Changer_Manager::language_has_been_changed);
  ops.field("languageFiles", &Language_Changer_Manager::languageFiles)
      .staticField("objCreated", &Language_Changer_Manager::objCreated)
      .field("Current_Language_Number", &Language_Changer_Manager::Current_Language_Number);
}

void Language_Changer_Manager::Awake() {
  if (objCreated) {
    // The first manager keeps serving; this one only takes its scene object away.
    world().Destroy(&gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  objCreated = true;
  instance = this;
  LoadLanguage();
}

void Language_Changer_Manager::OnDestroy() {
  // A duplicate is destroyed too, and must not clear the reference to the manager still serving.
  if (instance.get() == this) instance = {};
}

void Language_Changer_Manager::LoadLanguage() {
  World& w = world();
  Current_Language_Number = w.prefs().GetInt(keys::kLanguageSelected, 0);
  // Everything from the previous language goes first, since the return below may leave without
  // loading. Old entries in shaped_ would otherwise hide the new translations.
  key_text_dictionary.clear();
  lang_dictionary.clear();
  shaped_.clear();
  loaded_ = false;
  w.service<Localization>().currentLanguage.clear();
  // The negative test comes first because the cast to size_t would turn -1 into a huge number.
  if (Current_Language_Number < 0 || static_cast<size_t>(Current_Language_Number) >= languageFiles.size() ||
      languageFiles[static_cast<size_t>(Current_Language_Number)].empty()) {
    w.log().Warning(fmt::format("language {} has no language file; texts keep their authored form",
                                Current_Language_Number));
    return;
  }
  LanguageFile file = ReadLanguageFile(languageFiles[static_cast<size_t>(Current_Language_Number)]);
  if (!file.error.empty()) w.log().Error(file.error);
  if (file.id) {
    loaded_ = true;
    loaded_id_ = *file.id;
    lang_dictionary.emplace(*file.id, file.lang);
    w.service<Localization>().currentLanguage = file.lang;
    // Only reported here; the refusal comes from GetText. A file in slot 2 with "ID" 3 sets
    // loaded_id_ to 3, which does not match the saved 2.
    if (*file.id != Current_Language_Number)
      w.log().Error(fmt::format("{}: \"ID\" is {} but the file is language {}; texts keep their authored form",
                                file.file, *file.id, Current_Language_Number));
  }
  // A file with an error still supplies the entries read before it.
  key_text_dictionary = std::move(file.entries);
  w.Trace("language_loaded", {{"language", Current_Language_Number},
                              {"name", file.lang},
                              {"entries", static_cast<int>(key_text_dictionary.size())},
                              {"complete", file.error.empty()}});
}

void Language_Changer_Manager::language_has_been_changed() { LoadLanguage(); }

std::string Language_Changer_Manager::GetText(const std::string& key) {
  World& w = world();
  Current_Language_Number = w.prefs().GetInt(keys::kLanguageSelected, 0);
  // If the saved number goes from 2 to 5 without a reload, loaded_id_ is still 2, so the old
  // language is not shown as the new one.
  if (loaded_ && loaded_id_ == Current_Language_Number) {
    auto it = key_text_dictionary.find(key);
    if (it != key_text_dictionary.end()) {
      if (Current_Language_Number != kArabic) return it->second;
      // Shaping is done once for each key and kept until the next load.
      auto s = shaped_.find(key);
      if (s == shaped_.end())
        s = shaped_.emplace(key, ArabicFixer::Fix(it->second, /*tashkeel=*/false, /*hinduNumbers=*/true)).first;
      return s->second;
    }
  }
  const Application& app = w.app();
  if (app.isDebugBuild || app.platform == RuntimePlatform::Editor) return kUndefined;
  return key;
}

// Built at start-up so that the class-wide fields can be read before any manager exists.
static const bool kLanguageManagerFieldsListed = (OpTableOf<Language_Changer_Manager>(), true);

}  // namespace ws
