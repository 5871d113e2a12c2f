/*
 * Turns a flat array of vertex floats into text and back, one line a vertex under a header with
 * the count. ReadMeshFile loads the text and hands it to ParseMeshText, which checks the header
 * before reserving memory and then takes the lines in order. Failures return false with the reason
 * in `why`.
 */
#include "platform/render/MeshFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <fmt/format.h>

#include "platform/ContentFile.h"

namespace ws {

bool WriteMeshFile(const std::string& path, const std::vector<float>& v, std::string& why) {
  std::string text = fmt::format("mesh {}\n", v.size() / kMeshFloatsPerVertex);
  for (size_t i = 0; i + kMeshFloatsPerVertex <= v.size(); i += kMeshFloatsPerVertex)
    text += fmt::format("{:g} {:g} {:g} {:g} {:g} {:g} {:g}\n", v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5],
                        v[i + 6]);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose flushes what is still buffered, so a full disk may show only here, after fwrite has
  // reported success.
  if (f && std::fclose(f) != 0) return (why = path + ": cannot be written"), false;
  if (!ok) why = path + ": cannot be written";
  return ok;
}

bool ParseMeshText(const std::string& text, const std::string& file, std::vector<float>& v, std::string& why) {
  std::istringstream in(text);
  std::string line;
  size_t count = 0;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "mesh %zu", &count) != 1) {
    why = file + ": line 1: must be \"mesh <vertices>\"";
    return false;
  }
  // The cap also bounds the reserve below, at 1,400,000 floats. A count of 0 passes and gives an
  // empty mesh.
  if (count % 3 != 0 || count > kMaxMeshVertices) {
    why = fmt::format("{}: line 1: {} vertices is not a whole number of triangles up to {}", file, count, kMaxMeshVertices);
    return false;
  }
  // A failure after this point leaves `v` holding the numbers read so far.
  v.clear();
  v.reserve(count * kMeshFloatsPerVertex);
  for (size_t i = 0; i < count; ++i) {
    if (!std::getline(in, line)) {
      why = fmt::format("{}: line {}: the file ends after {} of its {} vertices", file, i + 2, i, count);
      return false;
    }
    // strtof rather than from_chars: the web build's library has no floating-point from_chars.
    const char* p = line.c_str();
    for (size_t k = 0; k < kMeshFloatsPerVertex; ++k) {
      char* next = nullptr;
      const float x = std::strtof(p, &next);
      // On a line that is too short strtof converts nothing and `next` stays at `p`; isfinite
      // turns away inf, nan and values too large for a float.
      if (next == p || !std::isfinite(x)) {
        why = fmt::format("{}: line {}: must hold seven numbers", file, i + 2);
        return false;
      }
      v.push_back(x);
      p = next;
    }
    while (*p == ' ' || *p == '\r') ++p;
    if (*p != '\0') {
      why = fmt::format("{}: line {}: must hold seven numbers", file, i + 2);
      return false;
    }
  }
  return true;
}

bool ReadMeshFile(const std::string& path, std::vector<float>& v, std::string& why) {
  std::string text;
  // A {:g} float takes at most 12 characters and a separator, so a written line is at most 91
  // bytes and fits the 120 allowed per vertex.
  if (!ReadFileText(path, kMaxMeshVertices * 120, text, why)) {
    why = path + " " + why;
    return false;
  }
  return ParseMeshText(text, path, v, why);
}

}  // namespace ws
