#pragma once
// The content a loader reads (platform/ContentFile.h), held for the world as a service.
#include <optional>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace ws {

// The content a world plays with: read once, on first use, from `path` (the loader's default
// file when empty), unless a test or tool hands in content of its own. Every error is logged
// once.
template <class Content, Content (*Load)(const std::string&)>
class ContentSource {
 public:
  std::string path;
  const Content& Get(Log& log) {
    if (!content_) content_ = Load(path);
    if (!logged_) {
      logged_ = true;
      for (auto& e : content_->errors) log.Error(e);
    }
    return *content_;
  }
  void Set(Content content) {
    content_ = std::move(content);
    logged_ = false;
  }
  void Reset() { content_.reset(); }

 private:
  std::optional<Content> content_;
  bool logged_ = false;
};

}  // namespace ws
