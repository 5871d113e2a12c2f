/*
 * Reads a JSON list of simple solids and turns it into one flat array of triangle vertices. The
 * reader checks each part's fields and keeps the part only when none of them raised an error.
 * MeshRecipe::Build then runs a PartBuilder over each kept part in order, and all of them append
 * to the same array: position, normal and shade, seven floats a vertex.
 */
#include "platform/render/MeshRecipe.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ContentFile.h"

namespace ws {

namespace {

class MeshRecipeReader : public ContentReader<MeshRecipe> {
 public:
  using ContentReader::ContentReader;

  void Read(const nlohmann::json& root) {
    if (!EachEntry(root, "parts", [&](const nlohmann::json& v, const std::string& at) { Part(v, at); })) return;
    if (c_.parts.size() > kMaxMeshParts) Error("parts", fmt::format("holds more than {} parts", kMaxMeshParts));
    // A refused part is not stored, so the list can be empty because of earlier errors; the
    // complaint is made only when nothing else explains it.
    if (c_.parts.empty() && c_.errors.empty()) Error("parts", "holds no part");
  }

 private:
  void Part(const nlohmann::json& v, const std::string& at) {
    if (!v.is_object()) {
      Error(at, "must be an object");
      return;
    }
    Fields(v, {"shape", "at", "size", "yaw", "pitch", "shade", "sides"}, at);
    MeshPartData p;
    // The error count serves as a marker: if it has not moved by the end of the function, every
    // field was accepted. Checking goes on after a bad field, so one read can report several.
    const size_t before = c_.errors.size();
    auto shape = v.find("shape");
    static const std::pair<const char*, MeshPart> kShapes[] = {
        {"box", MeshPart::Box}, {"cylinder", MeshPart::Cylinder}, {"tube", MeshPart::Tube}, {"bag", MeshPart::Bag}};
    bool known = false;
    if (shape != v.end() && shape->is_string())
      for (auto& [name, kind] : kShapes)
        if (*shape == name) {
          p.shape = kind;
          known = true;
        }
    if (!known) Error(at + ".shape", "must be \"box\", \"cylinder\", \"tube\" or \"bag\"");
    Vec(v, "at", at, -1, 1, p.at);
    // The lower bound keeps each size above zero, which Vertex relies on when it divides normals
    // by the size.
    Vec(v, "size", at, 0.001f, 2, p.size);
    Number(v, "yaw", at, -360, 360, p.yaw);
    Number(v, "pitch", at, -360, 360, p.pitch);
    Number(v, "shade", at, 0, 2, p.shade);
    if (v.contains("sides")) Whole(v, "sides", at, 3, 48, p.sides);
    if (c_.errors.size() == before) c_.parts.push_back(p);
  }

  // A missing key is no error and leaves `out` at its default. The range is tested in double,
  // before the value is narrowed to float.
  void Number(const nlohmann::json& v, const char* key, const std::string& at, float lo, float hi, float& out) {
    auto it = v.find(key);
    if (it == v.end()) return;
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
      Error(at + "." + key, fmt::format("must be a number from {} to {}", lo, hi));
      return;
    }
    out = it->get<float>();
  }

  // All three numbers must pass before `out` is touched, so a bad entry never leaves it half
  // filled.
  void Vec(const nlohmann::json& v, const char* key, const std::string& at, float lo, float hi, Vector3& out) {
    auto it = v.find(key);
    if (it == v.end()) return;
    bool ok = it->is_array() && it->size() == 3;
    for (size_t i = 0; ok && i < 3; ++i)
      ok = (*it)[i].is_number() && (*it)[i].get<double>() >= lo && (*it)[i].get<double>() <= hi;
    if (!ok) {
      Error(at + "." + key, fmt::format("must be [x, y, z], each from {} to {}", lo, hi));
      return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
};

using MeshRecipeLoader = ContentLoader<MeshRecipe, MeshRecipeReader>;

// One part's triangles, built round the origin in a unit box and then placed.
class PartBuilder {
 public:
  PartBuilder(std::vector<float>& out, const MeshPartData& p)
      : out_(out), p_(p), turn_(Quaternion::Euler(p.pitch, p.yaw, 0)) {}

  void Build() {
    switch (p_.shape) {
      case MeshPart::Box: Box(0); break;
      case MeshPart::Bag: Box(0.35f); break;
      case MeshPart::Cylinder: Round(false); break;
      case MeshPart::Tube: Round(true); break;
    }
  }

 private:
  // A vertex given in the unit box, with its normal there.
  void Vertex(Vector3 local, Vector3 normal) {
    Vector3 s = p_.size;
    // The order matters: scaling comes first, along the part's own axes, then the turn, then the
    // move. Scaling after the turn would skew a rotated part.
    Vector3 pos = turn_ * Vector3{local.x * s.x, local.y * s.y, local.z * s.z} + p_.at;
    // Normals go by the inverse scale, so they stay square to scaled faces.
    Vector3 n = turn_ * Vector3{normal.x / s.x, normal.y / s.y, normal.z / s.z}.normalized();
    out_.insert(out_.end(), {pos.x, pos.y, pos.z, n.x, n.y, n.z, p_.shade});
  }

  // A box; `bulge` pushes the middle of its four sides out (a filled sack), normals following.
  void Box(float bulge) {
    // A flat face needs one quad, so a box is 6 x 6 = 36 vertices. A curved face is cut into 4 x 4
    // quads, which makes 576 for a bag.
    const int steps = bulge > 0 ? 4 : 1;
    // The six faces as (normal, u axis, v axis).
    const Vector3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                 {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (auto& f : faces) {
      auto point = [&](int i, int j, Vector3& pos, Vector3& n) {
        const float u = static_cast<float>(i) / steps - 0.5f, v = static_cast<float>(j) / steps - 0.5f;
        // How far out the sack swells here: most at the face's middle, none at its edges.
        const float swell = bulge * std::cos(u * kPi) * std::cos(v * kPi);
        // With a bulge of 0.35 the face's middle lies at 0.5 * 0.65 + 0.5 * 0.35 = 0.5, so the
        // swelling still fits the unit box. With a bulge of 0 this is the plain flat face at 0.5.
        pos = f[0] * (0.5f * (1 - bulge) + 0.5f * swell) + f[1] * (u * (1 - bulge * 0.4f)) +
              f[2] * (v * (1 - bulge * 0.4f));
        // The sines are 0 at the middle, where the normal points straight out, and grow towards
        // the edges, where it leans outwards by up to the bulge along each axis.
        n = (f[0] + f[1] * (bulge * std::sin(u * kPi)) + f[2] * (bulge * std::sin(v * kPi))).normalized();
      };
      for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
          Vector3 p[4], n[4];
          point(i, j, p[0], n[0]);
          point(i + 1, j, p[1], n[1]);
          point(i + 1, j + 1, p[2], n[2]);
          point(i, j + 1, p[3], n[3]);
          // The quad becomes two triangles that repeat corners 0 and 2, as the array has no
          // indices. In each row of `faces` the u axis crossed with the v axis gives the normal,
          // so the corners run counter-clockwise seen from outside.
          for (int k : {0, 1, 2, 0, 2, 3}) Vertex(p[k], n[k]);
        }
    }
  }

  // A cylinder of diameter 1 and length 1 along y, or along z when `lying`, with flat ends.
  void Round(bool lying) {
    auto place = [&](Vector3 v) { return lying ? Vector3{v.x, v.z, v.y} : v; };
    const int n = p_.sides;
    // Each side adds 12 vertices: six for its strip of wall and three for its slice of each end.
    // Three sides make 36 vertices, 48 make 576.
    for (int i = 0; i < n; ++i) {
      const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
      // These unit directions serve both as wall normals and, halved, as rim positions.
      // Neighbouring strips use the same normal along their shared edge, so the wall shades as
      // round rather than faceted.
      const Vector3 r0{std::sin(a0), 0, std::cos(a0)}, r1{std::sin(a1), 0, std::cos(a1)};
      const Vector3 b0 = r0 * 0.5f + Vector3{0, -0.5f, 0}, b1 = r1 * 0.5f + Vector3{0, -0.5f, 0};
      const Vector3 t0 = r0 * 0.5f + Vector3{0, 0.5f, 0}, t1 = r1 * 0.5f + Vector3{0, 0.5f, 0};
      for (auto [pos, nor] : {std::pair{b0, r0}, {b1, r1}, {t1, r1}, {b0, r0}, {t1, r1}, {t0, r0}})
        Vertex(place(pos), place(nor));
      const Vector3 up{0, 1, 0};
      // The ends repeat the rim points with a flat normal of their own, which keeps the edge
      // between end and wall sharp.
      for (Vector3 v : {Vector3{0, 0.5f, 0}, t0, t1}) Vertex(place(v), place(up));
      for (Vector3 v : {Vector3{0, -0.5f, 0}, b1, b0}) Vertex(place(v), place(-up));
    }
  }

  std::vector<float>& out_;
  // Held by reference, as is the output array, so both must outlive the builder; MeshRecipe::Build
  // uses each builder as a temporary within one loop pass.
  const MeshPartData& p_;
  Quaternion turn_;
};

}  // namespace

MeshRecipe ParseMeshRecipe(std::string_view text, const std::string& file_name) { return MeshRecipeLoader::Parse(text, file_name); }
MeshRecipe LoadMeshRecipe(const std::string& path) { return MeshRecipeLoader::Load(path, path); }

std::vector<float> MeshRecipe::Build() const {
  std::vector<float> v;
  // Each shape adds whole triangles, so the total stays a multiple of three vertices, as
  // ParseMeshText demands.
  for (const MeshPartData& p : parts) PartBuilder(v, p).Build();
  return v;
}

}  // namespace ws
