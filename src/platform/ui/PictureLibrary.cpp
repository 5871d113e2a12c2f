/*
 * Looks for a sprite in this library's own map, then in a cache shared by the process and keyed by
 * path and file stamp, and only then reads and decodes the file. A decoded sprite goes into both
 * when the file has a stamp. A failure goes into the map alone, as null.
 */
#include "platform/ui/PictureLibrary.h"

#include <fmt/format.h>

#include "platform/ContentFile.h"
#include "platform/FileCache.h"
#include "platform/ui/Picture.h"

namespace ws {

namespace {
struct DecodedPictures {};  // the process's cache of decoded interface pictures
using Pictures = FileCache<std::shared_ptr<const Sprite>>;
}  // namespace

std::shared_ptr<const Sprite> PictureLibrary::Get(std::string_view name, Log& log) {
  const std::string key(name);
  // The key is the bare name, so a later change of folder, extension or file does not alter an
  // answer already given.
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  const std::string path = (folder.empty() ? std::string() : folder + "/") + key + extension;
  // Every world shows the same pictures: each file is decoded once while it stays the same.
  const std::optional<FileStamp> stamp = FileStampOf(path);
  if (stamp)
    if (auto shared = Pictures::Shared<DecodedPictures>().Find(path, *stamp)) {
      sprites_.emplace(key, *shared);
      return *shared;
    }
  std::shared_ptr<const Sprite> sprite;
  std::string bytes, why;
  if (ReadFileText(path, kMaxPictureBytes, bytes, why)) {
    if (auto texture = DecodePicture(bytes, key, why))
      sprite = CutSprite(texture, 0, 0, texture->width, texture->height, {0.5f, 0.5f}, key);
    else
      why = "is " + why;
  }
  if (sprite && stamp) Pictures::Shared<DecodedPictures>().Keep(path, *stamp, sprite);
  if (!sprite) {
    log.Warning(fmt::format("Picture {} {}; its widget is drawn as a flat colour", path, why));
    missing_.push_back(key);
  }
  // Null is stored too, so a failed name is warned about and listed in missing_ once.
  sprites_.emplace(key, sprite);
  return sprite;
}

}  // namespace ws
