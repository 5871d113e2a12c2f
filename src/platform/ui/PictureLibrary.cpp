#include "platform/ui/PictureLibrary.h"

#include <fmt/format.h>

#include "platform/ContentFile.h"
#include "platform/ui/Picture.h"

namespace ws {

std::shared_ptr<const Sprite> PictureLibrary::Get(std::string_view name, Log& log) {
  const std::string key(name);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  const std::string path = (folder.empty() ? std::string() : folder + "/") + key + extension;
  std::shared_ptr<const Sprite> sprite;
  std::string bytes, why;
  if (ReadFileText(path, kMaxPictureBytes, bytes, why)) {
    if (auto texture = DecodePicture(bytes, key, why))
      sprite = CutSprite(texture, 0, 0, texture->width, texture->height, {0.5f, 0.5f}, key);
    else
      why = "is " + why;
  }
  if (!sprite) {
    log.Warning(fmt::format("Picture {} {}; its widget is drawn as a flat colour", path, why));
    missing_.push_back(key);
  }
  sprites_.emplace(key, sprite);
  return sprite;
}

}  // namespace ws
