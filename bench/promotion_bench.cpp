// The promotion catalogue: reading a 37-entry catalogue into the slots with its icons cut from
// the atlas (what the catalogue behaviour does with a download), and decoding plus cutting the
// 512x512 atlas, each beside stb_image's bare decode of the same file; and the longest frame
// of a world while the catalogue downloads an atlas and a house picture of 512x512 or
// 4096x4096 from a loopback site.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <stb_image.h>
#include <stb_image_write.h>

#include "LoopbackServer.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/net/CurlHttp.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureDecoder.h"
#include "promotion/Catalogue.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/PromotionSite.h"

#ifndef WAVESTRIKE_CONTENT_DIR
#define WAVESTRIKE_CONTENT_DIR "content"
#endif

namespace ws {
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const char* name) {
  std::ifstream in(std::string(WAVESTRIKE_CONTENT_DIR) + "/promotion/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& AtlasBytes() {
  static const std::string bytes = ReadFile("icons.jpg");
  return bytes;
}

void BM_AtlasBareDecode(benchmark::State& state) {
  const std::string& bytes = AtlasBytes();
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &n, 4);
    benchmark::DoNotOptimize(px);
    stbi_image_free(px);
  }
}
BENCHMARK(BM_AtlasBareDecode)->Unit(benchmark::kMillisecond);

void BM_AtlasDecodeCut(benchmark::State& state) {
  const std::string& bytes = AtlasBytes();
  for (auto _ : state) {
    std::string error;
    auto atlas = DecodePicture(bytes, "ads.jpg", error);
    auto icons = catalogue::CutIcons(atlas);
    benchmark::DoNotOptimize(icons);
  }
}
BENCHMARK(BM_AtlasDecodeCut)->Unit(benchmark::kMillisecond);

// The catalogue behaviour's processing of a 37-entry text with a decoded atlas: the icons cut,
// the entries split, trimmed and turned into store links, the trace event written.
void BM_PromotionCatalogue37(benchmark::State& state) {
  const std::string text = ReadFile("catalogue.txt");
  std::string error;
  auto atlas = DecodePicture(AtlasBytes(), "ads.jpg", error);
  World world;
  auto& server = world.CreateObject("Ads").AddComponent<Get_Data_From_Server>();
  if (catalogue::Split(text).size() != 37 || !atlas) state.SkipWithError("the built-in catalogue is not 37 entries");
  for (auto _ : state) {
    server.ProcessAtlasTextFile(text, atlas);
    benchmark::DoNotOptimize(server.native_links.data());
  }
}
BENCHMARK(BM_PromotionCatalogue37)->Unit(benchmark::kMicrosecond);

// A photo-like JPEG of side x side (smooth shading with a little grain), under the 4 MB cap.
std::string Photo(int side) {
  std::vector<unsigned char> px(static_cast<size_t>(side) * side * 3);
  uint32_t grain = 7;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      grain = grain * 1664525u + 1013904223u;
      unsigned char* p = &px[(static_cast<size_t>(y) * side + x) * 3];
      p[0] = static_cast<unsigned char>(x * 255 / side);
      p[1] = static_cast<unsigned char>(y * 255 / side);
      p[2] = static_cast<unsigned char>(128 + (grain >> 28));
    }
  std::string out;
  stbi_write_jpg_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                         &out, side, side, 3, px.data(), 85);
  return out;
}

// The promotion site on loopback, one per picture size: the catalogue text, the atlas and the
// five house pictures all of that size.
LoopbackServer& Site(int side) {
  static std::map<int, LoopbackServer*> sites;
  LoopbackServer*& s = sites[side];
  if (!s) {
    s = new LoopbackServer(8);
    const std::string picture = Photo(side);
    s->Body("/p/com.wavestrike.game/compaign.html", ReadFile("catalogue.txt"));
    s->Body("/p/com.wavestrike.game/ads.jpg", picture);
    for (int k = 1; k <= 5; ++k) s->Body("/p/inst/" + std::to_string(k) + ".jpg", picture);
  }
  return *s;
}

// One iteration: a world whose catalogue behaviour starts, downloads the catalogue and the
// atlas, then its first house picture, with frames stepped every 16 ms as the window does and
// pictures handed over as the window's decoder does, until the house picture has come. The
// iteration's time is its longest Step(); the picture's size is the argument.
void BM_FrameDuringPictureDownloads(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  LoopbackServer& site = Site(side);
  std::string error;
  const auto builtin_atlas = DecodePicture(AtlasBytes(), "icons.jpg", error);
  const std::string builtin_text = ReadFile("catalogue.txt");
  double worst = 0;
  bool failed = false;
  for (auto _ : state) {
    World world;
    TraceCollector trace;
    world.traceSink = &trace;
    world.set_service<Http>(std::make_shared<CurlHttp>());
    world.set_service(std::make_shared<PictureDecoder>(PictureDecoder::Handover::WhenReady));
    world.set_service(std::make_shared<PromotionSite>(PromotionSite{site.Url("/p/")}));
    auto& server = world.CreateObject("Ads").AddComponent<Get_Data_From_Server>();
    server.MyTextFile = builtin_text;
    server.MyIcons = builtin_atlas;
    double longest = 0;
    auto next = Clock::now();
    const auto end = next + std::chrono::seconds(20);
    while (trace.Named("house_picture").empty() && Clock::now() < end) {
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
      const auto t0 = Clock::now();
      world.Step();
      longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const auto catalogues = trace.Named("catalogue");
    const auto pictures = trace.Named("house_picture");
    failed |= pictures.empty() || pictures[0]["ok"] != true || catalogues.back()["source"] != "downloaded";
    worst = std::max(worst, longest);
    state.SetIterationTime(longest);
  }
  if (failed) state.SkipWithError("a picture did not come");
  state.counters["worst_frame_ms"] = worst * 1e3;
}
BENCHMARK(BM_FrameDuringPictureDownloads)->Arg(512)->Arg(4096)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws
