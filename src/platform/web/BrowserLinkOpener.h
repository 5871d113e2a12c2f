#pragma once
// Links in the browser: each opens in a new tab (window.open with "noopener", so the new page
// cannot reach back into the game's).
#include "platform/device/LinkOpener.h"

namespace ws {

class BrowserLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url, std::string& error) override;
};

}  // namespace ws
