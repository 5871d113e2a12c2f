// The game's own site in the browser: the page cannot listen on a port, so the site is the
// folder the build copies beside the page (build/web/site/), reached at the page's own origin.
// `wavestrike serve build/web` (or any web server of the page) serves it with the page.
#include "app/SiteServer.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>

namespace ws {

struct SiteServer::Impl {
  std::string root_text;
  std::string url;
  int port = 0;
};

SiteServer::SiteServer() : impl_(std::make_unique<Impl>()) {}
SiteServer::~SiteServer() = default;

std::string ContentTypeFor(const std::string&) { return "application/octet-stream"; }

bool SiteServer::Start(const std::string& dir, int, std::string& why, SiteLimits) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    why = dir + " is not a folder";
    return false;
  }
  impl_->root_text = dir;
  char* origin = reinterpret_cast<char*>(EM_ASM_INT({ return stringToNewUTF8(location.origin + "/site/"); }));
  impl_->url = origin;
  free(origin);
  impl_->port = EM_ASM_INT({ return Number(location.port) || (location.protocol === "https:" ? 443 : 80); });
  return true;
}

void SiteServer::Stop() {}
int SiteServer::port() const { return impl_->port; }
const std::string& SiteServer::root() const { return impl_->root_text; }
std::string SiteServer::Url() const { return impl_->url; }

}  // namespace ws
