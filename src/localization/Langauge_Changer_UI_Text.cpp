/*
 * Looks the label's key up through the manager.
 */
#include "localization/Langauge_Changer_UI_Text.h"

#include "localization/Language_Changer_Manager.h"
#include "platform/ui/Widgets.h"

namespace ws {

void Langauge_Changer_UI_Text::OnEnable() {
  Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
  Text* label = GetComponent<Text>();
  if (!manager || !label) return;
  // A second capture would take the translation already shown as the key.
  if (!save_orignal_word) {
    temp = label->text;
    save_orignal_word = true;
  }
  label->text = manager->GetText(temp);
}

}  // namespace ws
