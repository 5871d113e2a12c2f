#pragma once
// A mesh built from a recipe kept as text (art/world/meshes/<name>.json): a list of parts,
// each a box, a cylinder standing along y, one lying along z, or a bag (a box with rounded
// sides), placed and sized inside the unit box the shape's size scales, with a shade that
// darkens or brightens the shape's colour on that part. The build bakes each recipe into
// content/world/<name>.mesh (MeshFile.h). Every problem names the file and the field.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ws {

enum class MeshPart { Box, Cylinder, Tube, Bag };

struct MeshPartData {
  MeshPart shape = MeshPart::Box;
  Vector3 at{0, 0, 0};        // the part's centre, in the unit box (-0.5 to 0.5 each way)
  Vector3 size{1, 1, 1};
  float yaw = 0;              // degrees about y
  float pitch = 0;            // degrees about x, turned before the yaw
  float shade = 1;            // times the shape's colour, 0 to 2
  int sides = 12;             // round parts, 3 to 48
};

struct MeshRecipe {
  std::string file;
  std::vector<MeshPartData> parts;
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
  // Triangles, 7 floats a vertex: position, normal, shade.
  std::vector<float> Build() const;
};

inline constexpr size_t kMaxMeshParts = 256;

MeshRecipe ParseMeshRecipe(std::string_view text, const std::string& file_name);
MeshRecipe LoadMeshRecipe(const std::string& path);

}  // namespace ws
