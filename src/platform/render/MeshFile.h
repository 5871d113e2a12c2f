#pragma once
// A baked mesh on disk: the line "mesh <vertices>" and then one line a vertex of seven
// numbers (position, normal, shade), three vertices a triangle. Written by the build from a
// MeshRecipe, read by the window; a damaged file is refused with the line that is wrong.
#include <string>
#include <vector>

namespace ws {

inline constexpr size_t kMeshFloatsPerVertex = 7;
inline constexpr size_t kMaxMeshVertices = 200000;

bool WriteMeshFile(const std::string& path, const std::vector<float>& vertices, std::string& why);
// The vertices, or false with why ("<file>: line N: ...").
bool ReadMeshFile(const std::string& path, std::vector<float>& vertices, std::string& why);
bool ParseMeshText(const std::string& text, const std::string& file_name, std::vector<float>& vertices,
                   std::string& why);

}  // namespace ws
