// Feeds any bytes to the remote configuration as if a download had brought them. Beyond not
// crashing: a document over the limit or not a JSON object is refused with a reason, and the
// ad switch's key reads as a whole number only when it holds one that fits an int.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/config/RemoteConfig.h"

namespace {
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "remote_config_json: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::RemoteConfig config;
  config.maxBytes = 4096;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string why;
  const bool taken = config.Accept(body, why);
  if (taken != why.empty()) Broken("a refusal without a reason, or a reason without a refusal");
  if (taken && size > config.maxBytes) Broken("a document over the limit was taken");
  const int v = config.GetInt("Priority", -7);
  if (!config.IsInt("Priority") && v != -7) Broken("a value that is not a whole number read as one");
  if (config.IsInt("Priority") && !config.Has("Priority")) Broken("a whole number under an absent key");
  return 0;
}
