#include "platform/web/BrowserSaves.h"

#include <emscripten.h>

namespace ws {

void PersistBrowserSaves() {
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
}

}  // namespace ws
