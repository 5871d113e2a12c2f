#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Ops.h"

namespace ws {

class GameObject;
struct PointerEventData;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, (0, 0) at the bottom left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Mouse0, Mouse1, Mouse2,  // the pointer's buttons: left, right, middle
  Count
};

// Input state for one world, fed by the runner, a script or a test. What is fed shows at
// once; EndFrame closes a frame: the pressed/released-this-frame edges clear, ended touches
// go, and the rest become stationary. World::Step calls it at the end of every frame:
//   input.PressKey(KeyCode::Escape); world.Step();  // the frame sees the key go down
// A touch that begins and ends between two steps still shows Began in the first frame and
// Ended in the next, so a quick tap is never lost; a key or mouse button pressed and released
// between two steps likewise is down (and held) in the first frame and up in the next.
// Calling EndFrame twice in a row is harmless.
class Input {
 public:
  static constexpr int kMouseButtons = 3;

  // ---- read by the game
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  bool GetMouseButton(int button) const { return Has(MouseKey(button), kHeld); }
  bool GetMouseButtonDown(int button) const { return Has(MouseKey(button), kDown); }
  bool GetMouseButtonUp(int button) const { return Has(MouseKey(button), kUp); }

  bool GetKey(KeyCode k) const { return Has(k, kHeld); }
  bool GetKeyDown(KeyCode k) const { return Has(k, kDown); }
  bool GetKeyUp(KeyCode k) const { return Has(k, kUp); }

  // Named axes ("Horizontal", "Vertical", ...) as the feeder set them; 0 when never set.
  float GetAxis(std::string_view name) const;

  // ---- fed by the runner, a script or a test
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId) { Finish(fingerId, TouchPhase::Ended); }
  void CancelTouch(int fingerId) { Finish(fingerId, TouchPhase::Canceled); }

  void SetMousePosition(Vector2 p) { mouse_ = p; }
  void PressMouseButton(int button) { PressKey(MouseKey(button)); }
  void ReleaseMouseButton(int button) { ReleaseKey(MouseKey(button)); }
  void PressKey(KeyCode k);
  void ReleaseKey(KeyCode k);
  void SetAxis(std::string name, float value);

  void EndFrame();

 private:
  enum : uint8_t { kHeld = 1, kDown = 2, kUp = 4, kUpNextFrame = 8 };
  static KeyCode MouseKey(int button);
  bool Has(KeyCode k, uint8_t bit) const { return (keys_[static_cast<size_t>(k)] & bit) != 0; }
  Touch* FindTouch(int fingerId);
  void Finish(int fingerId, TouchPhase phase);

  std::array<uint8_t, static_cast<size_t>(KeyCode::Count)> keys_{};
  Vector2 mouse_;
  std::vector<Touch> touches_;
  std::vector<std::pair<int, TouchPhase>> deferred_;  // ends that wait for the next frame
  std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
};

enum class PointerEvent { Down, Up, Drag, Enter, Exit };

// Hands a pointer event to every enabled behaviour of an active object, in order: what the
// UI does when a press, drag or hover lands on the object. Nothing reaches an inactive one.
void SendPointerEvent(GameObject& target, PointerEvent kind, const PointerEventData& data);

}  // namespace ws
