/*
 * Runs the page's hook and brings its complaint back through a 512-byte buffer; a page without the
 * hook counts as success.
 */
#include "platform/web/BrowserSaves.h"

#include <emscripten.h>

namespace ws {

std::string PersistBrowserSaves() {
  char why[512] = "";
  EM_ASM(
      {
        const why = Module.persistSaves ? Module.persistSaves() : "";
        if (why) stringToUTF8(why, $0, $1);
      },
      why, sizeof why);
  return why[0] ? std::string("the browser did not keep the saves: ") + why : std::string();
}

}  // namespace ws
