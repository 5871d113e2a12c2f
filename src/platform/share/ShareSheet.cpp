#include "platform/share/ShareSheet.h"

#include "platform/World.h"

namespace ws {

namespace {
// The world's services are kept by type; the slot holds whichever sheet is installed.
using SheetSlot = std::shared_ptr<ShareSheet>;
}  // namespace

ShareSheet& ShareSheetOf(World& world) {
  SheetSlot& slot = world.service<SheetSlot>();
  if (!slot) slot = std::make_shared<HeadlessShareSheet>();
  return *slot;
}

void InstallShareSheet(World& world, std::shared_ptr<ShareSheet> sheet) {
  world.service<SheetSlot>() = std::move(sheet);
}

void OpenShareSheet(World& world, const ShareRequest& request) {
  world.Trace("share", {{"text", request.text}});
  ShareSheetOf(world).Show(request);
}

}  // namespace ws
