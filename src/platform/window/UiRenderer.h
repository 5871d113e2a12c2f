#pragma once
// Draws the laid-out widgets of the active canvases with GL: images (colour, sprite, fill),
// raw images, texts, buttons tinted by their state, sliders as track, fill and handle.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/window/Gl.h"
#include "platform/window/TextCache.h"
#include "platform/window/UiLayout.h"

namespace ws {

struct Texture;
class Image;
class Button;

// The pointer's state the tints read: the object under it and the one it holds down.
struct UiPointerState {
  const GameObject* hovered = nullptr;
  const GameObject* pressed = nullptr;
};

class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  bool Open(std::string& error);
  void Draw(const std::vector<UiNode>& nodes, int screen_width, int screen_height, const UiPointerState& pointer,
            long frame);
  TextCache& text() { return text_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  void Quad(ScreenRect r, float u0, float v0, float u1, float v1, Color c, GLuint tex);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint tex);
  void Flush();
  void DrawImage(const Image& img, ScreenRect r, Color tint);
  void DrawNode(const UiNode& n, const UiPointerState& pointer, long frame);
  GLuint TextureFor(const std::shared_ptr<const Texture>& t);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint disc_ = 0;  // a white disc with a soft rim, for a slider's knob
  GLint screen_loc_ = -1;
  GLuint batch_tex_ = 0;
  std::vector<Vertex> batch_;
  struct Uploaded {
    std::weak_ptr<const Texture> source;
    GLuint texture = 0;
  };
  std::unordered_map<const Texture*, Uploaded> textures_;
  TextCache text_;
};

}  // namespace ws
