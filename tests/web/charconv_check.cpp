// Floating-point std::from_chars and std::to_chars on each argument, one line each, so the
// browser build's (web/shim/charconv over emscripten's library) can be set beside the
// desktop's (the C++ library's own): page.test.mjs runs both and compares their lines.
//   from_chars: how far it read, its error, and the value's bits (a value it must leave alone
//               starts as 42);
//   to_chars:   the text written for the value the argument reads as, and whether it reads
//               back to the very same value.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

const char* Name(std::errc ec) {
  if (ec == std::errc()) return "ok";
  if (ec == std::errc::invalid_argument) return "invalid";
  if (ec == std::errc::result_out_of_range) return "range";
  return "other";
}

template <class F, class Bits>
void Read(const char* kind, const std::string& text) {
  F value = 42;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf("%s \"%s\": read %d, %s, bits %llx\n", kind, text.c_str(), static_cast<int>(end - text.data()), Name(ec),
              static_cast<unsigned long long>(bits));
}

template <class F>
void Write(const char* kind, const std::string& text) {
  // The C library's reading for what from_chars refuses ("1e400" is infinity); from_chars's
  // otherwise, as the browser's C library drops the sign of "-nan".
  F value = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(text.c_str(), nullptr))
                                       : static_cast<F>(std::strtod(text.c_str(), nullptr));
  std::from_chars(text.data(), text.data() + text.size(), value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  *end = '\0';
  F back = 0;
  std::from_chars(buf, end, back);
  const bool same = std::memcmp(&back, &value, sizeof value) == 0 || value != value;
  std::printf("%s \"%s\": %s, \"%s\", %s\n", kind, text.c_str(), Name(ec), buf,
              same ? "reads back" : "reads back otherwise");
  // Too small a buffer is refused.
  char tiny[2];
  if (std::to_chars(tiny, tiny + sizeof tiny, value).ec != std::errc::value_too_large && std::strlen(buf) > 2)
    std::printf("%s \"%s\": a 2-byte buffer was not refused\n", kind, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string text = argv[i];
    Read<float, uint32_t>("from_chars float", text);
    Read<double, uint64_t>("from_chars double", text);
    Write<float>("to_chars float", text);
    Write<double>("to_chars double", text);
  }
  return 0;
}
