/*
 * Settles where a run downloads from and registers the result as the world's PromotionSite
 * service. Addresses given in the options are kept; if a build address still in use is on the
 * local default and the run is online, the server is started on the content folder's site and its
 * URL recorded. RemoteConfig's url is read and may be rewritten here, so it must be set before the
 * call.
 */
#include "app/SiteAddresses.h"

#include "app/Runner.h"
#include "app/SiteServer.h"
#include "platform/ContentDir.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/config/RemoteConfig.h"
#include "promotion/BuildSettings.h"
#include "promotion/PromotionSite.h"

namespace ws {

void ChooseSiteAddresses(World& world, const PlayOptions& opt, SiteServer& server) {
  PromotionSite site;
  site.siteUrl = opt.site_url;
  // The catalogue's paths are joined straight onto the site address.
  if (!site.siteUrl.empty() && site.siteUrl.back() != '/') site.siteUrl += '/';
  site.moreGamesUrl = opt.more_games_url;

  const BuildSettings& build = BuildSettings::Shipped();
  RemoteConfig& config = world.service<RemoteConfig>();
  const bool config_local = opt.config_url.empty() && PromotionSite::OnLocalDefault(config.url);
  const bool catalogue_local =
      site.siteUrl.empty() && PromotionSite::OnLocalDefault(build.promotion_sites[static_cast<size_t>(build.promotion_account)]);
  const bool more_games_local = site.moreGamesUrl.empty() &&
      PromotionSite::OnLocalDefault(build.more_games_sites[static_cast<size_t>(build.more_games_account)]);

  if (!opt.offline && (config_local || catalogue_local || more_games_local)) {
    LogSource source("PromotionSite");
    const std::string dir = ContentDir() + "/site";
    std::string why;
    // Port 0 lets the system pick a free port, so the address is known only after Start.
    if (server.Start(dir, 0, why)) {
      site.localSite = server.Url();
      config.url = site.Local(config.url);
      world.log().Info("serving the game's site " + server.root() + " at " + server.Url() +
                       " (--offline, --site-url, --config-url or --more-games-url to not)");
      world.Trace("local_site", {{"url", server.Url()}, {"dir", server.root()}});
    } else {
      world.log().Warning("the game's site is not served (" + why + "); downloads go to " +
                          std::string(PromotionSite::kLocalDefault));
    }
  }
  // Registered whether or not the server started; without it, localSite stays unset.
  world.set_service(std::make_shared<PromotionSite>(std::move(site)));
}

}  // namespace ws
