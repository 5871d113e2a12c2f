#pragma once
// Text drawn in the 3D scene (a sign, a banner on a wall) rather than on a canvas.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace ws {

class TextMesh : public Behaviour {
 public:
  std::string text;
  Color color;
  float characterSize = 1.0f;
  int fontSize = 0;  // 0: the font's own size

  static void Register(Ops<TextMesh>& ops) {
    ops.field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize);
  }
};

}  // namespace ws
