#pragma once
// The event trace as behaviours see it: an event name and a few named plain values.
//   world().Trace("level_result", {{"level", n}, {"won", true}, {"route", "direct"}});
// Values are borrowed for the length of the call only; a sink that keeps an event copies it.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ws {

class TraceValue {
 public:
  enum class Kind : uint8_t { Null, Int, Unsigned, Number, Bool, Text, Vector, Numbers, Vectors, Texts };

  template <std::integral T>
    requires(!std::same_as<T, bool>)
  TraceValue(T v) {  // NOLINT: fields are written like JSON
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      i_ = v;
    } else {
      kind_ = Kind::Unsigned;
      u_ = v;
    }
  }
  TraceValue(std::nullptr_t) : kind_(Kind::Null), i_(0) {}  // NOLINT: written as null
  TraceValue(double v) : kind_(Kind::Number), d_(v) {}  // NOLINT
  TraceValue(float v) : kind_(Kind::Number), d_(v) {}   // NOLINT
  TraceValue(bool v) : kind_(Kind::Bool), b_(v) {}      // NOLINT
  TraceValue(std::string_view v) : kind_(Kind::Text), text_(v) {}         // NOLINT
  TraceValue(const std::string& v) : kind_(Kind::Text), text_(v) {}       // NOLINT
  TraceValue(const char* v) : kind_(Kind::Text), text_(v) {}              // NOLINT
  TraceValue(Vector3 v) : kind_(Kind::Vector), v_{v.x, v.y, v.z} {}       // NOLINT: [x,y,z]
  TraceValue(const std::vector<float>& v) : kind_(Kind::Numbers), list_{v.data(), v.size()} {}  // NOLINT
  TraceValue(const std::vector<Vector3>& v) : kind_(Kind::Vectors), list_{v.data(), v.size()} {}  // NOLINT
  TraceValue(const std::vector<std::string>& v) : kind_(Kind::Texts), list_{v.data(), v.size()} {}  // NOLINT

  Kind kind() const { return kind_; }
  int64_t integer() const { return i_; }
  uint64_t unsigned_integer() const { return u_; }
  double number() const { return d_; }
  bool boolean() const { return b_; }
  std::string_view text() const { return text_; }
  const float* vector() const { return v_; }
  const float* numbers() const { return static_cast<const float*>(list_.p); }
  const Vector3* vectors() const { return static_cast<const Vector3*>(list_.p); }
  const std::string* texts() const { return static_cast<const std::string*>(list_.p); }
  size_t size() const { return list_.n; }

 private:
  struct List {
    const void* p;
    size_t n;
  };
  Kind kind_;
  union {
    int64_t i_;
    uint64_t u_;
    double d_;
    bool b_;
    float v_[3];
    List list_;
  };
  std::string_view text_;
};

struct TraceField {
  std::string_view name;
  TraceValue value;
};

struct TraceEvent {
  std::string_view name;
  long frame = 0;
  const TraceField* fields = nullptr;
  size_t fieldCount = 0;
  const TraceField* begin() const { return fields; }
  const TraceField* end() const { return fields + fieldCount; }
};

// Where the trace goes: the runner's event file, a test's list, a tool.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Write(const TraceEvent& e) = 0;
};

}  // namespace ws
