/*
 * Draws the laid-out interface as textured, coloured triangles in a single pass, in the order of
 * the node list. Draw sets the GL state and hands each node to DrawNode, which breaks widgets into
 * quads and fans; these gather in batch_ and go to GL through Flush whenever the texture changes.
 * Plain colours use a white texture of one pixel, so one shader serves pictures, flat areas and
 * text alike. Open must succeed before Draw, and the GL context has to be current for both and for
 * the destructor.
 */
#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/GlProgram.h"
#include "platform/ui/Widgets.h"

namespace ws {

namespace {

// Maps pixels to clip space: on a screen 1280 wide, x = 320 becomes 320 / 1280 * 2 - 1 = -0.5.
// Both spaces count y upwards, so nothing is flipped here.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(pos / screen * 2.0 - 1.0, 0.0, 1.0);
  v_uv = uv;
  v_color = color;
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D tex;
out vec4 frag;
void main() { frag = texture(tex, v_uv) * v_color; }
)";

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Expects tightly packed RGBA rows with the top row first, as Quad maps v0 to the top edge. It
// leaves the new texture bound, which does no harm to a pending batch because Flush binds its own.
GLuint MakeTexture(int w, int h, const unsigned char* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// A white disc filling a `side` x `side` picture, its rim a pixel of soft edge, darkened toward
// the rim so that it reads as a bead over any track.
std::vector<unsigned char> DiscPixels(int side) {
  std::vector<unsigned char> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
  // For a side of 64, c is 32 and r is 31.5. The cover is then 32 - d: full up to 31 pixels from
  // the centre, zero from 32 on.
  const float c = static_cast<float>(side) / 2, r = c - 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
      const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      // The ring starts at d = 25.2 for a side of 64, with a grey of 140; just inside it the bead
      // has dimmed from 255 to about 204.
      const float shade = d > r * 0.8f ? 0.55f : 1.0f - 0.25f * d / r;  // a dark ring round a lit bead
      unsigned char* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(255 * shade));
      p[3] = static_cast<unsigned char>(std::lround(255 * cover));
    }
  return px;
}

}  // namespace

// The zero checks cover a renderer that was never opened or whose Open stopped halfway.
UiRenderer::~UiRenderer() {
  for (auto& [k, u] : textures_) glDeleteTextures(1, &u.texture);
  if (white_) glDeleteTextures(1, &white_);
  if (disc_) glDeleteTextures(1, &disc_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool UiRenderer::Open(std::string& error) {
  program_ = BuildGlProgram(kUiVertex, kUiFragment, error);
  if (!program_) return false;
  screen_loc_ = glGetUniformLocation(program_, "screen");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The offsets follow Vertex: two floats of position, two of texture coordinates, four of colour.
  // A change to that struct has to be repeated here and in the shader's locations.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
  constexpr int kDiscSide = 64;
  disc_ = MakeTexture(kDiscSide, kDiscSide, DiscPixels(kDiscSide).data());
  return text_.Open(error);
}

// Pictures are cached by address, and the weak pointer stored with each tells whether that address
// still belongs to the same picture. It also lets a picture die while cached, which Draw uses to
// clean up. Pixels are uploaded once, so later changes to them do not show. A missing picture, or
// one with fewer than width * height * 4 bytes, falls back to white.
GLuint UiRenderer::TextureFor(const std::shared_ptr<const Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return white_;
  auto it = textures_.find(t.get());
  if (it != textures_.end() && it->second.source.lock() == t) return it->second.texture;
  if (it != textures_.end()) glDeleteTextures(1, &it->second.texture);  // the address was reused
  GLuint g = MakeTexture(t->width, t->height, t->pixels.data());
  textures_[t.get()] = Uploaded{t, g};
  return g;
}

void UiRenderer::Flush() {
  if (batch_.empty()) return;
  // Bound here rather than when the batch starts, since uploads of texts and pictures in between
  // change the bound texture.
  glBindTexture(GL_TEXTURE_2D, batch_tex_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  batch_.clear();
}

void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint tex) {
  // The waiting triangles are drawn before the texture changes, which keeps the drawing order.
  // Neighbours that share a texture go out in one call.
  if (tex != batch_tex_) {
    Flush();
    batch_tex_ = tex;
  }
  batch_.push_back(a);
  batch_.push_back(b);
  batch_.push_back(c);
}

// v0 is the texture row at the top edge of the rect, v1 the one at the bottom.
void UiRenderer::Quad(ScreenRect r, float u0, float v0, float u1, float v1, Color c, GLuint tex) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  Vertex bl{r.x, r.y, u0, v1, c.r, c.g, c.b, c.a};
  Vertex br{r.x + r.width, r.y, u1, v1, c.r, c.g, c.b, c.a};
  Vertex tr{r.x + r.width, r.y + r.height, u1, v0, c.r, c.g, c.b, c.a};
  Vertex tl{r.x, r.y + r.height, u0, v0, c.r, c.g, c.b, c.a};
  Triangle(bl, br, tr, tex);
  Triangle(bl, tr, tl, tex);
}

void UiRenderer::DrawImage(const Image& img, ScreenRect r, Color tint) {
  Color c = Mul(img.color, tint);
  GLuint tex = white_;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (img.sprite && img.sprite->texture) {
    const Texture& t = *img.sprite->texture;
    tex = TextureFor(img.sprite->texture);
    // The sprite's pixel rect becomes a part of the texture: x 64 and width 32 in a picture 256
    // wide give u from 0.25 to 0.375. The white fallback keeps 0 to 1, and so does a sprite
    // without a size.
    if (tex != white_ && img.sprite->width > 0 && img.sprite->height > 0) {
      u0 = static_cast<float>(img.sprite->x) / static_cast<float>(t.width);
      u1 = static_cast<float>(img.sprite->x + img.sprite->width) / static_cast<float>(t.width);
      v0 = static_cast<float>(img.sprite->y) / static_cast<float>(t.height);
      v1 = static_cast<float>(img.sprite->y + img.sprite->height) / static_cast<float>(t.height);
    }
  }
  const float fill = Clamp01(img.fillAmount);
  switch (img.fillMethod) {
    case FillMethod::Horizontal:
      // The texture is cut along with the rect, so a partly filled bar is cropped, not squeezed:
      // at 0.25 a bar 200 wide draws 50 pixels with the first quarter of u.
      Quad({r.x, r.y, r.width * fill, r.height}, u0, v0, u0 + (u1 - u0) * fill, v1, c, tex);
      return;
    case FillMethod::Vertical:
      // Fills from the bottom up, so the texture's lower part is kept: v1 stays and the upper edge
      // moves towards it.
      Quad({r.x, r.y, r.width, r.height * fill}, u0, v1 - (v1 - v0) * fill, u1, v1, c, tex);
      return;
    case FillMethod::Radial360: {
      if (fill >= 1) {
        Quad(r, u0, v0, u1, v1, c, tex);
        return;
      }
      // Clockwise from the top: a fan of thin slices, each clipped to the rect.
      const int slices = std::max(1, static_cast<int>(std::ceil(fill * 64)));
      const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
      auto point = [&](float a) {
        // Unit direction, then pushed out to the rect's border.
        float dx = std::sin(a), dy = std::cos(a);
        // Dividing by the larger component puts the point on a square of half side 1, which is
        // then stretched to the rect: at 45 degrees both become 1, the top right corner.
        float s = 1 / std::max(std::abs(dx), std::abs(dy));
        float px = cx + dx * s * r.width / 2, py = cy + dy * s * r.height / 2;
        float fu = (px - r.x) / r.width, fv = (py - r.y) / r.height;
        return Vertex{px, py, u0 + (u1 - u0) * fu, v1 - (v1 - v0) * fv, c.r, c.g, c.b, c.a};
      };
      Vertex centre{cx, cy, (u0 + u1) / 2, (v0 + v1) / 2, c.r, c.g, c.b, c.a};
      for (int i = 0; i < slices; ++i) {
        float a0 = 2 * kPi * fill * static_cast<float>(i) / static_cast<float>(slices);
        float a1 = 2 * kPi * fill * static_cast<float>(i + 1) / static_cast<float>(slices);
        Triangle(centre, point(a1), point(a0), tex);
      }
      return;
    }
  }
}

// Draws the parts of one object from back to front: image, raw image, slider, then text. The
// button's tint reaches the image and the raw image only; the slider and the text keep their own
// colours.
void UiRenderer::DrawNode(const UiNode& n, const UiPointerState& pointer, long frame) {
  GameObject& o = *n.object;
  Button* button = o.GetComponent<Button>();
  Color tint{1, 1, 1, 1};
  if (button && button->enabled()) {
    if (!button->interactable)
      tint = button->disabledColor;
    else if (pointer.pressed == &o)
      tint = button->pressedColor;
    else if (pointer.hovered == &o)
      tint = button->highlightedColor;
    else
      tint = button->normalColor;
  }
  if (auto* img = o.GetComponent<Image>(); img && img->enabled()) DrawImage(*img, n.rect, tint);
  if (auto* raw = o.GetComponent<RawImage>(); raw && raw->enabled())
    Quad(n.rect, 0, 0, 1, 1, Mul(raw->color, tint), raw->texture ? TextureFor(raw->texture) : white_);
  if (auto* s = o.GetComponent<Slider>(); s && s->enabled()) {
    float range = s->maxValue - s->minValue;
    float t = range != 0 ? Clamp01((s->value() - s->minValue) / range) : 0;
    ScreenRect r = n.rect;
    Color track{0.15f, 0.15f, 0.18f, 0.85f}, fill{0.35f, 0.65f, 1.0f, 1}, handle{0.95f, 0.95f, 0.95f, 1};
    // The same test for the long side as in UiPointer::Slide; the two have to agree, or the handle
    // would not follow the pointer.
    if (r.width >= r.height) {
      float th = r.height * 0.4f;
      Quad({r.x, r.y + (r.height - th) / 2, r.width, th}, 0, 0, 1, 1, track, white_);
      Quad({r.x, r.y + (r.height - th) / 2, r.width * t, th}, 0, 0, 1, 1, fill, white_);
      // In a rect of 200 by 20 the track is 8 high and the handle 20 wide. The handle is centred
      // on the value, so at either end half of it sticks out of the rect.
      float hw = std::min(r.height, r.width * 0.2f);
      Quad({r.x + r.width * t - hw / 2, r.y + (r.height - hw) / 2, hw, hw}, 0, 0, 1, 1, handle, disc_);
    } else {
      float tw = r.width * 0.4f;
      Quad({r.x + (r.width - tw) / 2, r.y, tw, r.height}, 0, 0, 1, 1, track, white_);
      Quad({r.x + (r.width - tw) / 2, r.y, tw, r.height * t}, 0, 0, 1, 1, fill, white_);
      float hh = std::min(r.width, r.height * 0.2f);
      Quad({r.x + (r.width - hh) / 2, r.y + r.height * t - hh / 2, hh, hh}, 0, 0, 1, 1, handle, disc_);
    }
  }
  if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    // Canvas units become pixels before rendering: size 20 at scale 1.5 asks for a 30 pixel font,
    // so glyphs stay sharp instead of being stretched.
    int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * n.scale));
    const int wrap = TextWrapWidth(*text, n.rect);
    if (const TextCache::Entry* e = text_.Get(text->text, px, wrap, text->align, frame)) {
      const ScreenRect r = AlignText(*text, n.rect, static_cast<float>(e->width), static_cast<float>(e->height));
      Quad(r, 0, 0, 1, 1, text->color, e->texture);
    }
  }
}

void UiRenderer::Draw(const std::vector<UiNode>& nodes, int sw, int sh, const UiPointerState& pointer, long frame) {
  // All vertices have depth 0, so the order of drawing alone decides what is on top. These
  // settings are not put back afterwards.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: drawing 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_loc_, static_cast<float>(sw), static_cast<float>(sh));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // The vertex array does not remember this binding, and glBufferData in Flush writes to it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  batch_tex_ = white_;
  for (const UiNode& n : nodes) DrawNode(n, pointer, frame);
  // No change of texture follows the last batch to push it out; without this call the topmost
  // widgets would be missing.
  Flush();
  glBindVertexArray(0);
  text_.EndFrame(frame);
  // Pictures whose last owner let go are freed.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ws
