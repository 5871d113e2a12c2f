/*
 * Matches the button's own LanguageSetter against the current language in Localization; without a
 * setter or an image nothing changes.
 */
#include "localization/languageBG.h"

#include "platform/localization/Localization.h"

namespace ws {

void languageBG::OnEnable() {
  auto* setter = GetComponent<LanguageSetter>();
  auto* image = GetComponent<Image>();
  if (!setter || !image) return;
  const bool current = setter->language == world().service<Localization>().currentLanguage;
  image->sprite = current ? selected : UnSelected;
}

}  // namespace ws
