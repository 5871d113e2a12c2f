#pragma once
// Where a run downloads its catalogue, remote configuration and more-games pages from.
namespace ws {

class SiteServer;
class World;
struct PlayOptions;

// The flags' addresses where given (`--site-url`, `--config-url`, `--more-games-url`); else the
// build's. When some of the build's are on the local default site and the device is online,
// `server` serves content/site on a free loopback port, those addresses point at it, and one
// info line in the log says where. A site that cannot be served is one warning: the build's
// addresses stand.
void ChooseSiteAddresses(World& world, const PlayOptions& options, SiteServer& server);

}  // namespace ws
