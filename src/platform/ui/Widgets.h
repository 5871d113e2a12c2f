#pragma once
// UI widget data. Nothing draws yet; the data is complete enough for a renderer to.
#include <memory>
#include <string>

#include "platform/Binding.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace ws {

class RectTransform : public Behaviour {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
};

// A picture, or a rectangle of one. Pixels are RGBA8, rows from the top.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Texture> texture;
  int x = 0, y = 0, width = 0, height = 0;  // the rectangle inside the texture
};

class Text : public Behaviour {
 public:
  std::string text;
  Color color;
  int fontSize = 14;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  void set_fillAmount(float f) { fillAmount = Clamp01(f); }
};

class RawImage : public Behaviour {
 public:
  std::shared_ptr<const Texture> texture;
  Color color;
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  Event<> onClick;
  // What a tap on the button does: nothing unless the button can be pressed.
  bool Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
  }
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to the range and tells the listeners when the value changes.
  void set_value(float v);
  void SetValueWithoutNotify(float v) { value_ = clamp(v); }

 private:
  float clamp(float v) const;
  float value_ = 0;
};

}  // namespace ws
