#include "platform/window/SceneRenderer.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/window/GlProgram.h"
#include "platform/window/WorldArt.h"

namespace ws {

namespace {

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in float shade;
uniform mat4 mvp;
uniform mat4 world;  // the shape's own placement
uniform mat3 model;
uniform vec3 scale;  // the shape's size in metres, for its texture
out vec3 v_normal;
out vec3 v_world;
out vec3 v_local;
out vec3 v_axis;
out float v_shade;
void main() {
  gl_Position = mvp * vec4(pos, 1.0);
  v_normal = model * normal;
  v_world = (world * vec4(pos, 1.0)).xyz;
  v_local = pos * scale;
  v_axis = abs(normal / max(scale, vec3(0.0001)));
  v_shade = shade;
}
)";

// Lit shapes fade into the horizon's colour with distance. The ground carries a pattern of
// its own (tiles of slightly different shades, a faint line every 8 m) so that its distance
// and the player's movement show; the sky is a dome from the horizon's colour to the zenith's.
// A texture multiplies the colour, laid along the face's own two axes (the ground's in world
// metres, so it does not slide under the eye), one repeat every `texScale` metres.
const char* kSceneFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
in vec3 v_local;
in vec3 v_axis;
in float v_shade;
uniform vec4 color;
uniform sampler2D tex;
uniform float textured;
uniform float texScale;
uniform vec3 light;    // towards the light
uniform float glow;    // 1: the shape's own colour, unlit
uniform float ground;  // 1: the ground's pattern
uniform float sky;     // 1: the sky dome
uniform vec3 eye;
uniform vec3 horizon;
uniform vec3 zenith;
uniform vec3 fog;      // start, end, density
out vec4 frag;
void main() {
  if (sky > 0.5) {
    float up = clamp(normalize(v_world - eye).y, 0.0, 1.0);
    frag = vec4(mix(horizon, zenith, sqrt(up)), 1.0);
    return;
  }
  vec3 base = color.rgb * v_shade;
  if (textured > 0.5) {
    vec3 p = ground > 0.5 ? v_world : v_local;
    vec2 uv = v_axis.y >= max(v_axis.x, v_axis.z) ? p.xz : (v_axis.x >= v_axis.z ? p.zy : p.xy);
    base *= texture(tex, uv / texScale).rgb;
  }
  if (ground > 0.5) {
    vec2 cell = floor(v_world.xz / 2.0);
    float n = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    vec2 f = fract(v_world.xz / 8.0);
    float line = step(0.97, max(f.x, f.y));
    base *= 0.9 + 0.14 * n - 0.08 * line;
  }
  float d = max(dot(normalize(v_normal), light), 0.0);
  vec3 lit = mix(base * (0.45 + 0.55 * d), base, glow);
  float far = clamp((distance(v_world, eye) - fog.x) / max(fog.y - fog.x, 0.001), 0.0, 1.0);
  frag = vec4(mix(lit, horizon, far * fog.z * (1.0 - glow)), color.a);
}
)";

// What the ground under the scene is dressed in, carried over to the ground to the horizon.
struct GroundData {
  std::string texture;
  float scale = 1;
};

// Column-major 4x4, as GL reads it.
struct Mat4 {
  std::array<float, 16> m{};
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  static Mat4 Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
  }
  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
};

// The rotation's columns are the turned axes.
Mat4 Model(Vector3 p, Quaternion q, Vector3 s) {
  Vector3 ax[3] = {q * Vector3{s.x, 0, 0}, q * Vector3{0, s.y, 0}, q * Vector3{0, 0, s.z}};
  Mat4 r = Mat4::Identity();
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = ax[c].x;
    r.at(1, c) = ax[c].y;
    r.at(2, c) = ax[c].z;
  }
  r.at(0, 3) = p.x;
  r.at(1, 3) = p.y;
  r.at(2, 3) = p.z;
  return r;
}

// World to GL eye space: the camera's own axes (x right, y up, z forward), with z flipped
// because GL's eye looks down -z.
Mat4 View(Vector3 eye, Quaternion q) {
  Quaternion inv = q.inverse();
  Vector3 ax[3] = {inv * Vector3{1, 0, 0}, inv * Vector3{0, 1, 0}, inv * Vector3{0, 0, 1}};
  Vector3 t = inv * (-eye);
  Mat4 r = Mat4::Identity();
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = ax[c].x;
    r.at(1, c) = ax[c].y;
    r.at(2, c) = -ax[c].z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = -t.z;
  return r;
}

Mat4 Perspective(float fov_deg, float aspect, float n, float f) {
  float t = 1 / std::tan(fov_deg * 0.5f * kDeg2Rad);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

using Verts = std::vector<float>;  // x y z nx ny nz per vertex

void Tri(Verts& v, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  for (Vector3 p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
void Face(Verts& v, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Tri(v, a, b, c);
  Tri(v, a, c, d);
}

// Unit shapes centred on the origin; faces wound so their normals point outwards (culling is
// off, so the winding only decides the normal).
Verts BoxVerts() {
  Verts v;
  const float h = 0.5f;
  Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  Face(v, p[0], p[3], p[2], p[1]);  // back (-z)
  Face(v, p[4], p[5], p[6], p[7]);  // front (+z)
  Face(v, p[0], p[4], p[7], p[3]);  // left
  Face(v, p[1], p[2], p[6], p[5]);  // right
  Face(v, p[3], p[7], p[6], p[2]);  // top
  Face(v, p[0], p[1], p[5], p[4]);  // bottom
  return v;
}

Verts PlaneVerts() {
  Verts v;
  Face(v, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
  return v;
}

// A ramp: full height at the back (-z), down to the floor at the front (+z).
Verts WedgeVerts() {
  Verts v;
  const float h = 0.5f;
  Vector3 b0{-h, -h, -h}, b1{h, -h, -h}, b2{h, -h, h}, b3{-h, -h, h}, t0{-h, h, -h}, t1{h, h, -h};
  Face(v, b0, t0, t1, b1);  // back
  Face(v, t0, b3, b2, t1);  // slope
  Face(v, b0, b1, b2, b3);  // bottom
  Tri(v, b0, b3, t0);       // left
  Tri(v, b1, t1, b2);       // right
  return v;
}

// Height 1 from end to end, diameter 1: a cylinder with a half sphere at each end.
Verts CapsuleVerts() {
  Verts v;
  const int seg = 16, rings = 4;
  const float r = 0.5f, half = 0.25f;  // the cylinder part spans y in [-0.25, 0.25]
  auto ring_point = [&](float ang, float y, float rad) { return Vector3{std::sin(ang) * rad, y, std::cos(ang) * rad}; };
  auto add_smooth = [&](Vector3 p, Vector3 c) {
    Vector3 n = (p - c).normalized();
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  };
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
    // Cylinder side.
    Vector3 p0 = ring_point(a0, -half, r), p1 = ring_point(a1, -half, r), p2 = ring_point(a1, half, r),
            p3 = ring_point(a0, half, r);
    Vector3 c0{0, -half, 0}, c1{0, half, 0};
    add_smooth(p0, c0); add_smooth(p1, c0); add_smooth(p2, c1);
    add_smooth(p0, c0); add_smooth(p2, c1); add_smooth(p3, c1);
    // The two caps, ring by ring.
    for (int side = -1; side <= 1; side += 2) {
      Vector3 c{0, half * static_cast<float>(side), 0};
      for (int k = 0; k < rings; ++k) {
        float e0 = (kPi / 2) * static_cast<float>(k) / rings, e1 = (kPi / 2) * static_cast<float>(k + 1) / rings;
        auto cap = [&](float ang, float e) {
          return Vector3{std::sin(ang) * r * std::cos(e), c.y + static_cast<float>(side) * r * std::sin(e),
                         std::cos(ang) * r * std::cos(e)};
        };
        Vector3 q0 = cap(a0, e0), q1 = cap(a1, e0), q2 = cap(a1, e1), q3 = cap(a0, e1);
        add_smooth(q0, c); add_smooth(q1, c); add_smooth(q2, c);
        add_smooth(q0, c); add_smooth(q2, c); add_smooth(q3, c);
      }
    }
  }
  return v;
}

void CollectShapes(GameObject& o, std::vector<ShapeRenderer*>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  for (ShapeRenderer* s : o.GetComponents<ShapeRenderer>())
    if (s->enabled() && s->color.a > 0) out.push_back(s);  // wholly clear: nothing to draw
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) CollectShapes(*c, out);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (WorldArt::Mesh& m : meshes_) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  if (program_) glDeleteProgram(program_);
}

bool SceneRenderer::Open(std::string& error) {
  program_ = BuildGlProgram(kSceneVertex, kSceneFragment, error);
  if (!program_) return false;
  mvp_loc_ = glGetUniformLocation(program_, "mvp");
  model_loc_ = glGetUniformLocation(program_, "model");
  color_loc_ = glGetUniformLocation(program_, "color");
  light_loc_ = glGetUniformLocation(program_, "light");
  glow_loc_ = glGetUniformLocation(program_, "glow");
  world_loc_ = glGetUniformLocation(program_, "world");
  ground_loc_ = glGetUniformLocation(program_, "ground");
  sky_loc_ = glGetUniformLocation(program_, "sky");
  eye_loc_ = glGetUniformLocation(program_, "eye");
  horizon_loc_ = glGetUniformLocation(program_, "horizon");
  zenith_loc_ = glGetUniformLocation(program_, "zenith");
  fog_loc_ = glGetUniformLocation(program_, "fog");
  scale_loc_ = glGetUniformLocation(program_, "scale");
  textured_loc_ = glGetUniformLocation(program_, "textured");
  tex_scale_loc_ = glGetUniformLocation(program_, "texScale");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "tex"), 0);
  glUseProgram(0);
  const Verts verts[4] = {BoxVerts(), CapsuleVerts(), PlaneVerts(), WedgeVerts()};
  for (int i = 0; i < 4; ++i) meshes_[i] = WorldArt::Upload(verts[i].data(), verts[i].size(), 6);
  return true;
}

int SceneRenderer::Draw(World& world, int sw, int sh) {
  glViewport(0, 0, sw, sh);
  Camera* cam = Camera::main(world);
  std::vector<ShapeRenderer*> shapes;
  if (cam)
    for (GameObject* root : world.Roots())
      if (root) CollectShapes(*root, shapes);

  // A scene with ground under it is outdoors: sky above, the ground to the horizon. One
  // without (a menu whose camera only shows the shop's stand) keeps its plain background, so
  // no horizon shows through the panels.
  const ShapeRenderer* plane = nullptr;
  for (ShapeRenderer* s : shapes)
    if (s->shape == Shape::Plane) {
      plane = s;
      break;
    }
  const RenderSettings* found = world.FindService<RenderSettings>();
  const RenderSettings air = found ? *found : RenderSettings{};
  Color bg = plane ? air.horizon : emptyBackground;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam || sw <= 0 || sh <= 0) return 0;

  const Transform& ct = cam->transform();
  float aspect = static_cast<float>(sw) / static_cast<float>(sh);
  float far_plane = cam->farClipPlane > cam->nearClipPlane ? cam->farClipPlane : cam->nearClipPlane + 1000;
  Mat4 vp = Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, far_plane) * View(ct.position(), ct.rotation());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  Vector3 l = (-air.lightDirection).normalized();
  glUniform3f(light_loc_, l.x, l.y, l.z);
  const Vector3 eye = ct.position();
  glUniform3f(eye_loc_, eye.x, eye.y, eye.z);
  glUniform3f(horizon_loc_, air.horizon.r, air.horizon.g, air.horizon.b);
  glUniform3f(zenith_loc_, air.zenith.r, air.zenith.g, air.zenith.b);
  glUniform3f(fog_loc_, air.fogStart, air.fogEnd, plane ? Clamp01(air.fogDensity) : 0.0f);
  glUniform1f(ground_loc_, 0);
  glUniform1f(sky_loc_, 0);
  glUniform1f(textured_loc_, 0);
  glVertexAttrib1f(2, 1.0f);  // the shade of shapes that carry none
  glActiveTexture(GL_TEXTURE0);
  const GroundData ground_look = plane ? GroundData{plane->texture, plane->textureScale} : GroundData{};

  auto draw = [&](const WorldArt::Mesh& mesh, const Mat4& model, Quaternion q, Vector3 scale, Color c, bool glow = false) {
    Mat4 mvp = vp * model;
    // Normals: the rotation times the inverse scale keeps them at right angles to the faces.
    float m3[9];
    Vector3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    Vector3 ax[3] = {q * Vector3{inv.x, 0, 0}, q * Vector3{0, inv.y, 0}, q * Vector3{0, 0, inv.z}};
    for (int col = 0; col < 3; ++col) {
      m3[col * 3 + 0] = ax[col].x;
      m3[col * 3 + 1] = ax[col].y;
      m3[col * 3 + 2] = ax[col].z;
    }
    glUniformMatrix4fv(mvp_loc_, 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(world_loc_, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(model_loc_, 1, GL_FALSE, m3);
    glUniform4f(color_loc_, c.r, c.g, c.b, c.a);
    glUniform1f(glow_loc_, glow ? 1.0f : 0.0f);
    glUniform3f(scale_loc_, scale.x, scale.y, scale.z);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
  };

  if (plane) {
    // The sky: a box round the eye, inside the far plane, behind everything.
    const float reach = far_plane * 0.5f;
    const Vector3 dome{reach, reach, reach};
    glDepthMask(GL_FALSE);
    glUniform1f(sky_loc_, 1);
    draw(meshes_[static_cast<int>(Shape::Box)], Model(eye, Quaternion::identity(), dome), Quaternion::identity(),
         dome, air.zenith);
    glUniform1f(sky_loc_, 0);
    glDepthMask(GL_TRUE);
    // The ground to the horizon, a little under the scene's own ground so that one shows.
    float span = far_plane * 1.5f;
    Vector3 gs{span, 1, span};
    glUniform1f(ground_loc_, 1);
    Texture(ground_look.texture, ground_look.scale, world);
    draw(meshes_[static_cast<int>(Shape::Plane)], Model({eye.x, -0.02f, eye.z}, Quaternion::identity(), gs),
         Quaternion::identity(), gs, plane->color);
  }

  // Solid shapes first, then the see-through ones over them (without writing depth, so two
  // fading effects never hide each other).
  auto draw_shape = [&](const ShapeRenderer& s) {
    const Transform& t = s.transform();
    Vector3 scale = Vector3::Scale(t.lossyScale(), s.size);
    Quaternion q = t.rotation();
    glUniform1f(ground_loc_, s.shape == Shape::Plane ? 1.0f : 0.0f);
    Texture(s.texture, s.textureScale, world);
    const WorldArt::Mesh* mesh = s.shape == Shape::Mesh ? art_.MeshNamed(s.mesh, world.log()) : nullptr;
    if (!mesh) mesh = &meshes_[s.shape == Shape::Mesh ? static_cast<int>(Shape::Box) : static_cast<int>(s.shape)];
    draw(*mesh, Model(t.position(), q, scale), q, scale, s.color, s.glow);
  };
  for (ShapeRenderer* s : shapes)
    if (s->color.a >= 1) draw_shape(*s);
  glDepthMask(GL_FALSE);
  for (ShapeRenderer* s : shapes)
    if (s->color.a < 1) draw_shape(*s);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_DEPTH_TEST);
  return static_cast<int>(shapes.size());
}

void SceneRenderer::Texture(const std::string& name, float metres, World& world) {
  const GLuint t = name.empty() ? 0 : art_.TextureNamed(name, world.log());
  glUniform1f(textured_loc_, t ? 1.0f : 0.0f);
  if (!t) return;
  glBindTexture(GL_TEXTURE_2D, t);
  glUniform1f(tex_scale_loc_, metres > 0.01f ? metres : 0.01f);
}

}  // namespace ws
