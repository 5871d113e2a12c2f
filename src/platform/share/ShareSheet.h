#pragma once
// The system share sheet: the game hands it a headline, a subject and a text, and the player
// picks where they go. Reach it through ShareSheetOf(world); headless runs and tests get the
// recording sheet, a device build installs its own with InstallShareSheet.
#include <memory>
#include <string>
#include <vector>

namespace ws {

class World;

struct ShareRequest {
  std::string headline;
  std::string subject;
  std::string text;
  friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Show(const ShareRequest& request) = 0;
};

// Keeps what it was asked to share; nothing is shown.
class HeadlessShareSheet : public ShareSheet {
 public:
  std::vector<ShareRequest> shown;
  void Show(const ShareRequest& request) override { shown.push_back(request); }
};

ShareSheet& ShareSheetOf(World& world);
void InstallShareSheet(World& world, std::shared_ptr<ShareSheet> sheet);

// Shows the sheet and traces `share` with the text, whichever sheet is installed.
void OpenShareSheet(World& world, const ShareRequest& request);

}  // namespace ws
