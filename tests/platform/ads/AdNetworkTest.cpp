/*
 * Checks which ad network a World hands out and how the recording double behaves. A World given
 * nothing supplies an OfflineAdNetwork, and set_service puts another implementation in its place
 * for later lookups. The recorder stores each request together with the metadata in force at that
 * moment, then waits for the test to answer by hand. Requests carry their listeners with them, so
 * an answer is matched to its request by placement name.
 */
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/ads/AdNetworkRecorder.h"
#include "platform/ads/OfflineAdNetwork.h"

namespace ws::test {
namespace {

TEST(AdNetwork, AHeadlessRunGetsTheOfflineNetworkWhichKeepsConsentAndNeverAnswers) {
  World w;
  AdNetwork& net = w.service<AdNetwork>();
  auto* offline = dynamic_cast<OfflineAdNetwork*>(&net);
  ASSERT_NE(offline, nullptr);
  // A second lookup must give the same object, otherwise metadata set through one reference would
  // be lost to the next caller.
  EXPECT_EQ(&w.service<AdNetwork>(), &net) << "one network per world";
  int answers = 0;
  net.Initialize("game", false, {[&] { ++answers; }, [&](int, const std::string&) { ++answers; }});
  net.SetMetaData({"gdpr", {{"consent", "false"}}});
  net.SetMetaData({"gdpr", {{"consent", "true"}}});
  net.Load("Interstitial_Android", {[&](const std::string&) { ++answers; }, nullptr});
  net.Show("Interstitial_Android", {[&](const std::string&) { ++answers; }, nullptr, nullptr, nullptr});
  // Stepping many frames gives a delayed answer time to arrive, so a count of zero rules out late
  // callbacks as well as immediate ones.
  w.StepFrames(600);
  EXPECT_EQ(answers, 0);
  ASSERT_NE(offline->Current("gdpr"), nullptr);
  // The second SetMetaData for the same category replaces the first, so "true" wins over "false".
  // A category that was not set reads as null.
  EXPECT_EQ(offline->Current("gdpr")->entries.at("consent"), "true");
  EXPECT_EQ(offline->Current("other"), nullptr);
}

TEST(AdNetwork, ASetNetworkReplacesTheStandIn) {
  World w;
  auto recorder = std::make_shared<AdNetworkRecorder>();
  w.set_service<AdNetwork>(recorder);
  w.service<AdNetwork>().Load("Rewarded_Android", {});
  EXPECT_EQ(recorder->load_requests.size(), 1u);
}

TEST(AdNetworkRecorder, LaterRequestsCarryTheConsentInForce) {
  AdNetworkRecorder net;
  net.Load("Interstitial_Android", {});
  net.SetMetaData({"gdpr", {{"consent", "false"}}});
  net.Load("Rewarded_Android", {});
  net.SetMetaData({"gdpr", {{"consent", "true"}}});
  net.Show("Rewarded_Android", {});

  ASSERT_EQ(net.load_requests.size(), 2u);
  // Each request holds a snapshot, not a view of the current consent: the first load predates any
  // metadata and stays empty, the second keeps "false" even after "true" is set, and the show gets
  // "true".
  EXPECT_TRUE(net.load_requests[0].metadata.empty());
  EXPECT_EQ(net.load_requests[1].metadata.at("gdpr").entries.at("consent"), "false");
  EXPECT_EQ(net.show_requests.at(0).metadata.at("gdpr").entries.at("consent"), "true");
  EXPECT_EQ(net.metadata_given.size(), 2u);
}

TEST(AdNetworkRecorder, AnswersReachTheListenerOfTheirRequest) {
  AdNetworkRecorder net;
  std::vector<std::string> heard;
  net.Initialize("game", true, {[&] { heard.push_back("init"); }, nullptr});
  net.Load("A", {[&](const std::string& p) { heard.push_back("loaded " + p); }, nullptr});
  net.Load("B", {nullptr, [&](const std::string& p, int, const std::string& m) { heard.push_back("failed " + p + " " + m); }});

  EXPECT_FALSE(net.FinishLoad("C", true));  // nothing asked for C
  EXPECT_TRUE(net.FinishLoad("B", false, "no fill"));
  EXPECT_TRUE(net.FinishLoad("A", true));
  EXPECT_FALSE(net.FinishLoad("A", true));  // answered once only
  EXPECT_TRUE(net.CompleteInitialization());
  EXPECT_FALSE(net.FailInitialization(1, "late"));
  EXPECT_EQ(heard, (std::vector<std::string>{"failed B no fill", "loaded A", "init"}));
  EXPECT_TRUE(net.init_requests.at(0).test_mode);
}

}  // namespace
}  // namespace ws::test
