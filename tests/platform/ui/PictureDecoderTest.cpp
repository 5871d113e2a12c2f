#include "platform/ui/PictureDecoder.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <thread>
#include <vector>

#include "platform/World.h"
#include "platform/ui/NoiseJpeg.h"

namespace ws::test {
namespace {

struct Arrival {
  long frame = -1;
  bool onMainThread = false;
  int width = 0;
  std::string error;
};

// The hand-over frame depends only on the request's frame: a large picture and a small one
// asked for in the same frame both arrive at the start of the next, in the order asked,
// however long the large one takes, and one asked for from a callback waits a frame more.
TEST(PictureDecoder, EveryPictureAskedForArrivesAtTheStartOfTheNextFrame) {
  const std::string large = NoiseJpeg(2048, 2048), small = NoiseJpeg(16, 16);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    World world;
    world.StepFrames(3);
    auto& decoder = world.service<PictureDecoder>();
    const auto main = std::this_thread::get_id();
    std::vector<Arrival> seen(4);
    std::vector<int> order;
    auto record = [&](int i) {
      return [&, i](DecodedPicture& p) {
        seen[i] = {static_cast<long>(world.frameCount()), std::this_thread::get_id() == main,
                   p.texture ? p.texture->width : 0, p.error};
        order.push_back(i);
      };
    };
    const long next = world.frameCount() + 1;  // the number of the frame the next Step runs
    decoder.Decode(large, "large", record(0));
    decoder.Decode(small, "small", [&](DecodedPicture& p) {
      record(1)(p);
      decoder.Decode(small, "from a callback", record(2));
    });
    decoder.Decode("<html>busy</html>", "not a picture", record(3));
    world.Step();
    EXPECT_EQ(seen[0].frame, next);
    EXPECT_EQ(seen[0].width, 2048);
    EXPECT_EQ(seen[1].frame, next);
    EXPECT_EQ(seen[3].frame, next);
    EXPECT_NE(seen[3].error.find("not a picture"), std::string::npos);
    EXPECT_EQ(seen[2].frame, -1) << "asked for during the hand-over: next frame";
    world.Step();
    EXPECT_EQ(seen[2].frame, next + 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2}));
    for (const Arrival& a : seen) EXPECT_TRUE(a.onMainThread);
    EXPECT_EQ(decoder.pending(), 0u);
  }
}

// In the window the frame never waits: a picture still decoding is handed over at a later
// frame, and Finish waits for it.
TEST(PictureDecoder, WhenReadyAFrameDoesNotWaitForTheWorker) {
  PictureDecoder decoder(PictureDecoder::Handover::WhenReady);
  int width = 0;
  PictureLimits limits;
  limits.maxBytes = size_t{64} << 20;  // noise does not compress
  decoder.Decode(NoiseJpeg(4096, 4096), "large", [&](DecodedPicture& p) { width = p.texture ? p.texture->width : -1; },
                 limits);
  decoder.Deliver();  // at once: a 4096x4096 decode takes far longer than this call
  EXPECT_EQ(width, 0);
  EXPECT_EQ(decoder.pending(), 1u);
  decoder.Finish();
  EXPECT_EQ(width, 4096);
}

// A replay's decoder hands over what its script names for the frame, in the script's order,
// waiting for the worker when it must, and holds the rest; each hand-over is told by id.
TEST(PictureDecoder, AScriptedHandOverGivesExactlyTheNamedDecodesInItsOrder) {
  PictureDecoder decoder;
  std::vector<std::vector<uint64_t>> script = {{}, {2}, {3, 1}};
  size_t call = 0;
  decoder.scripted = [&] { return call < script.size() ? script[call++] : std::vector<uint64_t>{}; };
  std::vector<uint64_t> told;
  decoder.onHandedOver = [&](uint64_t id) { told.push_back(id); };
  std::vector<std::string> got;
  const std::string large = NoiseJpeg(2048, 2048), small = NoiseJpeg(16, 16);
  for (const char* name : {"one", "two", "three"})
    decoder.Decode(name == std::string("two") ? large : small, name, [&got, name](DecodedPicture& p) {
      got.push_back(std::string(name) + (p.texture ? "" : "!"));
    });
  decoder.Deliver();
  EXPECT_TRUE(got.empty()) << "nothing was named for the first frame, however ready";
  decoder.Deliver();
  EXPECT_EQ(got, (std::vector<std::string>{"two"})) << "the large one is waited for";
  decoder.Deliver();
  EXPECT_EQ(got, (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(told, (std::vector<uint64_t>{2, 3, 1}));
  EXPECT_EQ(decoder.pending(), 0u);
}

TEST(PictureDecoder, ACancelledOrAbandonedDecodeNeverCallsBack) {
  bool ran = false;
  {
    PictureDecoder decoder;
    const std::string large = NoiseJpeg(1024, 1024);
    decoder.Cancel(decoder.Decode(large, "cancelled", [&](DecodedPicture&) { ran = true; }));
    EXPECT_EQ(decoder.pending(), 0u);
    decoder.Deliver();
    decoder.Decode(large, "abandoned", [&](DecodedPicture&) { ran = true; });
  }  // destroyed with the second still queued or decoding: the worker stops and joins
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ws::test
