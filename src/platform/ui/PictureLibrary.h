#pragma once
// The interface's pictures by name: <folder>/<name>.png, read and decoded once per process
// while the file stays the same (worlds share the sprites). A picture whose file is missing or
// unreadable is null (one warning per world names the file and why), and the widget that
// wanted it keeps its flat colour.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/ui/Widgets.h"

namespace ws {

class PictureLibrary {
 public:
  std::string folder;
  std::string extension = ".png";

  // The whole picture as a sprite, its pivot in the middle.
  std::shared_ptr<const Sprite> Get(std::string_view name, Log& log);
  // Every name asked for whose file could not be used, in the order asked.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  std::vector<std::string> missing_;
};

}  // namespace ws
