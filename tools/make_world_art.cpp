// Bakes the world's textures and meshes from their recipes (art/world/textures/*.json,
// art/world/meshes/*.json) into the build tree's content/world/: <name>.png and <name>.mesh.
// A recipe older than what it made is left alone. A bad recipe stops the build with the
// recipe's file and field.
//   wavestrike_make_world_art <art/world> <content/world>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshRecipe.h"
#include "platform/render/TextureRecipe.h"

namespace fs = std::filesystem;
using namespace ws;

namespace {

// A missing output counts as out of date, and equal times count as up to date. Only the two file
// times are compared, so a change to the baking code alone makes nothing stale here.
bool UpToDate(const fs::path& recipe, const fs::path& made) {
  std::error_code ec;
  return fs::exists(made, ec) && fs::last_write_time(made, ec) >= fs::last_write_time(recipe, ec);
}

// True when there is nothing to report, so callers can use it as their check. BakeMesh hands it a
// single message to print it and return false in one step.
bool Report(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) std::fprintf(stderr, "world art: %s\n", e.c_str());
  return errors.empty();
}

bool BakeTexture(const fs::path& recipe, const fs::path& out) {
  const TextureRecipe t = LoadTextureRecipe(recipe.string());
  if (!Report(t.errors)) return false;
  const std::vector<uint8_t> px = t.Bake();
  // Four bytes per pixel and rows of size * 4 bytes, so `px` has to hold size * size * 4 bytes.
  if (!stbi_write_png(out.string().c_str(), t.size, t.size, 4, px.data(), t.size * 4)) {
    std::fprintf(stderr, "world art: %s: cannot be written\n", out.string().c_str());
    return false;
  }
  return true;
}

bool BakeMesh(const fs::path& recipe, const fs::path& out) {
  const MeshRecipe m = LoadMeshRecipe(recipe.string());
  if (!Report(m.errors)) return false;
  std::string why;
  if (!WriteMeshFile(out.string(), m.Build(), why)) return Report({why});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <art/world> <content/world>\n", argv[0]);
    return 2;
  }
  const fs::path art = argv[1], out = argv[2];
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "world art: %s: cannot be made: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
  int made = 0;
  struct Kind {
    const char* folder;
    const char* extension;
    bool (*bake)(const fs::path&, const fs::path&);
  };
  for (const Kind& kind : {Kind{"textures", ".png", BakeTexture}, Kind{"meshes", ".mesh", BakeMesh}}) {
    for (const auto& entry : fs::directory_iterator(art / kind.folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      const fs::path target = out / (entry.path().stem().string() + kind.extension);
      if (UpToDate(entry.path(), target)) continue;
      if (kind.bake(entry.path(), target)) ++made;
      else ok = false;
    }
    // A folder that cannot be opened yields no entries, so the loop above is skipped and the error
    // shows up here.
    if (ec) {
      std::fprintf(stderr, "world art: %s: cannot be read: %s\n", (art / kind.folder).string().c_str(), ec.message().c_str());
      ok = false;
    }
  }
  if (made > 0) std::printf("world art: %d made in %s\n", made, out.string().c_str());
  return ok ? 0 : 1;
}
