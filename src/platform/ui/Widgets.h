#pragma once
// UI widget data. The window (platform/window/) draws it; headless runs keep it as data.
#include <memory>
#include <string>
#include <vector>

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

  static void Register(Ops<RectTransform>& ops) {
    ops.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
  }
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // A canvas inside another is drawn with it, unless it overrides sorting: then it is drawn
  // by its own sorting order among all the canvases.
  bool overrideSorting = false;
  int sortingOrder = 0;

  static void Register(Ops<Canvas>& ops) {
    ops.field("renderMode", &Canvas::renderMode)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("sortingOrder", &Canvas::sortingOrder);
  }
};

// The bytes of a picture. It can take over a decoder's own buffer, so a decoded picture is
// not copied once more (a second buffer of a megabyte costs as much as the decoding itself).
class PixelBuffer {
 public:
  PixelBuffer() = default;
  explicit PixelBuffer(const std::vector<unsigned char>& bytes) { copy(bytes.data(), bytes.size()); }
  // Owns `p` (n bytes) from now on and gives it back with `release`.
  static PixelBuffer Adopt(unsigned char* p, size_t n, void (*release)(void*)) {
    PixelBuffer b;
    b.p_ = Owned(p, release);
    b.n_ = n;
    return b;
  }
  PixelBuffer(const PixelBuffer& o) { copy(o.data(), o.size()); }
  PixelBuffer& operator=(const PixelBuffer& o) {
    if (this != &o) copy(o.data(), o.size());
    return *this;
  }
  PixelBuffer(PixelBuffer&&) noexcept = default;
  PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

  const unsigned char* data() const { return p_.get(); }
  unsigned char* data() { return p_.get(); }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  unsigned char operator[](size_t i) const { return p_[i]; }
  const unsigned char* begin() const { return data(); }
  const unsigned char* end() const { return data() + n_; }

 private:
  using Owned = std::unique_ptr<unsigned char[], void (*)(void*)>;
  static void Delete(void* p) { delete[] static_cast<unsigned char*>(p); }
  void copy(const unsigned char* p, size_t n) {
    Owned fresh(n ? new unsigned char[n] : nullptr, &Delete);
    for (size_t i = 0; i < n; ++i) fresh[i] = p[i];
    p_ = std::move(fresh);
    n_ = n;
  }
  Owned p_{nullptr, &Delete};
  size_t n_ = 0;
};

// A picture, or a rectangle of one. Pixels are RGBA8, rows from the top.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  PixelBuffer pixels;
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Texture> texture;
  // The rectangle inside the texture, in pixels from its bottom-left corner (y counts up from
  // the bottom row, as sprite rectangles do in the editor).
  int x = 0, y = 0, width = 0, height = 0;
  Vector2 pivot{0.5f, 0.5f};  // inside the rectangle, 0..1 from its bottom-left corner
};

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Behaviour {
 public:
  std::string text;
  Color color;
  int fontSize = 14;
  // Where the text stands in its rectangle; a wrapped text's lines line up the same way.
  TextAlign align = TextAlign::Centre;
  TextVerticalAlign valign = TextVerticalAlign::Middle;
  bool wrap = true;  // broken into lines at the rectangle's width; false: one line

  static void Register(Ops<Text>& ops) {
    ops.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("align", &Text::align)
        .field("valign", &Text::valign)
        .field("wrap", &Text::wrap);
  }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;  // false: presses go through it to what lies under it
  // Drawn as a plain colour on purpose (a dimmed backdrop, a bar): no picture is missing.
  bool flat = false;
  void set_fillAmount(float f) { fillAmount = Clamp01(f); }

  static void Register(Ops<Image>& ops) {
    ops.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill_amount", &Image::fillAmount, &Image::set_fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget)
        .field("flat", &Image::flat);
  }
};

class RawImage : public Behaviour {
 public:
  std::shared_ptr<const Texture> texture;
  Color color;

  static void Register(Ops<RawImage>& ops) {
    ops.field("texture", &RawImage::texture).field("color", &RawImage::color);
  }
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  // The tints a window multiplies into the button's image, by the pointer's state.
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Event<> onClick;
  // What a tap on the button does: nothing unless the button can be pressed.
  bool Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
  }

  static void Register(Ops<Button>& ops) {
    ops.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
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

  // Written as an inspector would: the change event does not run (the console's `slide` does).
  static void Register(Ops<Slider>& ops) {
    ops.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  }

 private:
  float clamp(float v) const;
  float value_ = 0;
};

}  // namespace ws
