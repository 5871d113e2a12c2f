/*
 * Checks that an HTTP request started on a world's Http service ends in a network error on the
 * following step, unless it was cancelled first.
 */
#include "platform/net/OfflineHttp.h"

#include <gtest/gtest.h>

#include "platform/World.h"

namespace ws {
namespace {

TEST(OfflineHttp, FailsEachRequestAtTheNextFrameAndNeverACancelledOne) {
  World world;
  auto& http = world.service<Http>();
  std::vector<HttpResponse> got;
  http.Get("https://example.invalid/a", [&](const HttpResponse& r) { got.push_back(r); });
  uint64_t dropped = http.Get("https://example.invalid/b", [&](const HttpResponse& r) { got.push_back(r); });
  http.Cancel(dropped);
  EXPECT_TRUE(got.empty()) << "a completion never runs inside the call that started it";

  // Both lambdas append to got, so one entry after this step proves that the cancel held.
  world.Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].url, "https://example.invalid/a");
  EXPECT_TRUE(got[0].isNetworkError);
  EXPECT_FALSE(got[0].ok());
  EXPECT_EQ(got[0].status, 0);

  world.Step();
  EXPECT_EQ(got.size(), 1u) << "each callback runs exactly once";
}

}  // namespace
}  // namespace ws
