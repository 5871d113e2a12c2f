/*
 * Checks the ad network double: what it records about requests, and how answers given by hand
 * reach the listeners. Metadata is copied into a request when it is made, and a pending request
 * can be answered once.
 */
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include "platform/World.h"

namespace ws::test {
namespace {

TEST(AdNetwork, LaterRequestsCarryTheConsentInForce) {
  World w;
  auto& net = w.service<AdNetwork>();
  net.Load("Interstitial_Android", {});
  net.SetMetaData({"gdpr", {{"consent", "false"}}});
  net.Load("Rewarded_Android", {});
  net.SetMetaData({"gdpr", {{"consent", "true"}}});
  // Consent is now "true", but the earlier Rewarded_Android load must still hold the "false" it
  // was made with.
  net.Show("Rewarded_Android", {});

  ASSERT_EQ(net.load_requests.size(), 2u);
  EXPECT_TRUE(net.load_requests[0].metadata.empty());
  EXPECT_EQ(net.load_requests[1].metadata.at("gdpr").entries.at("consent"), "false");
  EXPECT_EQ(net.show_requests.at(0).metadata.at("gdpr").entries.at("consent"), "true");
  EXPECT_EQ(net.metadata_given.size(), 2u);
}

TEST(AdNetwork, AnswersReachTheListenerOfTheirRequest) {
  AdNetwork net;
  std::vector<std::string> heard;
  net.Initialize("game", true, {[&] { heard.push_back("init"); }, nullptr});
  net.Load("A", {[&](const std::string& p) { heard.push_back("loaded " + p); }, nullptr});
  // Listeners may leave a callback null; B is going to fail, so it has just the failure one.
  net.Load("B", {nullptr, [&](const std::string& p, int, const std::string& m) { heard.push_back("failed " + p + " " + m); }});

  EXPECT_FALSE(net.FinishLoad("C", true));  // nothing asked for C
  EXPECT_TRUE(net.FinishLoad("B", false, "no fill"));
  EXPECT_TRUE(net.FinishLoad("A", true));
  EXPECT_FALSE(net.FinishLoad("A", true));  // answered once only
  EXPECT_TRUE(net.CompleteInitialization());
  EXPECT_FALSE(net.FailInitialization(1, "late"));
  // The order is that of the answers, not of the requests: init was asked for first and is heard
  // last.
  EXPECT_EQ(heard, (std::vector<std::string>{"failed B no fill", "loaded A", "init"}));
  EXPECT_TRUE(net.init_requests.at(0).test_mode);
}

}  // namespace
}  // namespace ws::test
