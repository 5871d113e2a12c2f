#pragma once
// The text lookup of the whole interface. The first manager of a run is kept across scene
// loads and serves every lookup; it holds the table of the language saved under
// "language_selected", read from the file `languageFiles` holds for that number.
// Managers built by later scenes remove themselves at the end of their first frame.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class Language_Changer_Manager : public Behaviour {
 public:
  std::vector<std::string> languageFiles;  // paths by language number; empty: no file for it
  inline static bool objCreated = false;
  int Current_Language_Number = 0;
  std::map<int, std::string> lang_dictionary;                       // "ID" to "LANG" of the loaded file
  std::unordered_map<std::string, std::string> key_text_dictionary;  // key to translation
  inline static Ref<Language_Changer_Manager> instance;

  static constexpr int kArabic = 5;

  // The manager that serves lookups, or null while there is none.
  static Language_Changer_Manager* Instance() { return instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  // The translation of `key` in the saved language (shaped for display in Arabic). Without one:
  // the key itself, or "Undefined" in a debug build.
  std::string GetText(const std::string& key);
  // Loads the tables again for the language number saved now.
  void language_has_been_changed();

  static void ResetStatics();
  static void Register(Ops<Language_Changer_Manager>& ops);

 private:
  void LoadLanguage();
  bool loaded_ = false;
  int loaded_id_ = 0;
  // Arabic translations in display form, shaped on their first lookup.
  std::unordered_map<std::string, std::string> shaped_;
  inline static const bool registered_ = StaticResets::Add(&Language_Changer_Manager::ResetStatics);
};

}  // namespace ws
