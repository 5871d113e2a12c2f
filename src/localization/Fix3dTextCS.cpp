/*
 * Shapes the authored text in Start; an object without a TextMesh is left alone.
 */
#include "localization/Fix3dTextCS.h"

#include "platform/text/ArabicFixer.h"
#include "platform/ui/TextMesh.h"

namespace ws {

void Fix3dTextCS::Start() {
  if (auto* label = GetComponent<TextMesh>()) label->text = ArabicFixer::Fix(text, tashkeel, hinduNumbers);
}

}  // namespace ws
