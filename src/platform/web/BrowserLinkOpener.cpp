#include "platform/web/BrowserLinkOpener.h"

#include <emscripten.h>

namespace ws {

bool BrowserLinkOpener::Open(const std::string& url, std::string&) {
  // The page may watch the links it was asked to open (tests): Module.onOpenLink(url). With
  // "noopener" the browser says nothing of the new tab, so a blocked one cannot be told apart.
  EM_ASM(
      {
        var url = UTF8ToString($0);
        if (Module.onOpenLink) Module.onOpenLink(url);
        window.open(url, "_blank", "noopener");
      },
      url.c_str());
  return true;
}

}  // namespace ws
