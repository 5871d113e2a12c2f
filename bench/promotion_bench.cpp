// The promotion catalogue: reading a 37-entry catalogue into the slots with its icons cut from
// the atlas (what the catalogue behaviour does with a download), and decoding plus cutting the
// 512x512 atlas, each beside stb_image's bare decode of the same file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "platform/World.h"
#include "platform/ui/Picture.h"
#include "promotion/Catalogue.h"
#include "promotion/Get_Data_From_Server.h"

#ifndef WAVESTRIKE_CONTENT_DIR
#define WAVESTRIKE_CONTENT_DIR "content"
#endif

namespace ws {
namespace {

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

}  // namespace
}  // namespace ws
