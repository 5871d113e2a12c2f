// The runner's device and ad network options: --ads, --date, --offline, --config-url.
#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/World.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/config/RemoteConfig.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"

namespace ws::test {
namespace {

// A date becomes a count of days since 1970-01-01, which is day 0. For 2024-02-29 that is 54 years
// of 365 days, 13 earlier leap days and 59 days into the year: 19782.
TEST(DeviceOptions, DatesAreReadAsCalendarDays) {
  EXPECT_EQ(ParseDate("1970-01-01"), 0);
  EXPECT_EQ(ParseDate("2026-12-26"), 20813);
  EXPECT_EQ(ParseDate("2024-02-29"), 19782);
  // Refused are days and months that don't exist, fields without their full digits, trailing text
  // and days before the epoch.
  for (const char* bad : {"2023-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "26-01-01", "2026-01-01x", "", "1969-12-31"})
    EXPECT_FALSE(ParseDate(bad)) << bad;
}

TEST(DeviceOptions, TheRunnerSetsTheDeviceAndTheAdNetwork) {
  World world;
  PlayOptions o;
  o.ads = "nofill";
  o.date = "2026-12-26";  // a Saturday
  o.offline = true;
  o.config_url = "http://127.0.0.1:1/c.json";
  ApplyDeviceOptions(world, o);
  // The pointer form of the cast yields null for another network type, so the assertion stops the
  // test before net is used.
  auto* net = dynamic_cast<SimulatedAdNetwork*>(&world.service<AdNetwork>());
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->outcome, AdOutcome::NoFill);
  DateTime now = world.app().Now();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 26);
  EXPECT_EQ(now.dayOfWeek, DayOfWeek::Saturday);
  EXPECT_EQ(world.app().internetReachability, NetworkReachability::NotReachable);
  EXPECT_EQ(world.service<RemoteConfig>().url, "http://127.0.0.1:1/c.json");

  // Default options must leave a full ad supply, a reachable network and the shipped config
  // address.
  World plain;
  ApplyDeviceOptions(plain, PlayOptions{});
  EXPECT_EQ(dynamic_cast<SimulatedAdNetwork&>(plain.service<AdNetwork>()).outcome, AdOutcome::Fill);
  EXPECT_NE(plain.app().internetReachability, NetworkReachability::NotReachable);
  EXPECT_EQ(plain.service<RemoteConfig>().url, BuildSettings::Shipped().remote_config_url);
}

}  // namespace
}  // namespace ws::test
