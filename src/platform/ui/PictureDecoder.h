#pragma once
// Downloaded pictures are decoded on a worker thread, never inside a frame: a 4096x4096 JPEG
// takes longer than several frames. Decode() queues the bytes; Deliver() (World::Step calls it
// at the start of each frame, before the HTTP answers) runs the callbacks on the main thread,
// like HTTP completions. Reach it as world.service<PictureDecoder>().
//
// When a result is handed over is a setting, because a headless run must trace the same for
// the same seed:
// - NextFrame (the default): every picture asked for before this frame is handed over at the
//   start of this frame, the frame waiting for the worker if it is not done. The frame of the
//   hand-over depends only on the frame of the request.
// - WhenReady (the desktop window): only pictures already decoded are handed over; the frame
//   never waits, and a slow decode comes a few frames later.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Picture.h"

namespace ws {

struct DecodedPicture {
  std::shared_ptr<const Texture> texture;  // null when it failed
  std::string error;                       // why, as DecodePicture says it
};
using PictureCallback = std::function<void(DecodedPicture&)>;

class PictureDecoder {
 public:
  enum class Handover { NextFrame, WhenReady };

  explicit PictureDecoder(Handover handover = Handover::NextFrame) : handover_(handover) {}
  ~PictureDecoder();  // stops the worker; callbacks still waiting never run
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a decode; `done` runs exactly once, on the main thread, from Deliver() or Finish().
  uint64_t Decode(std::string bytes, std::string name, PictureCallback done, PictureLimits limits = {});
  // Forgets the callback of a decode not yet handed over.
  void Cancel(uint64_t id);
  void Deliver();
  // Waits for every queued decode and hands them all over now (tests, a loading screen).
  void Finish();

  Handover handover() const { return handover_; }

  // Told of each decode handed over, by id (ids count from 1 in the order asked): a recording
  // keeps the frame of each.
  std::function<void(uint64_t id)> onHandedOver;
  // A replay's hand-over: when set, each Deliver hands over exactly the decodes this names,
  // in its order, waiting for the worker if one is not done yet.
  std::function<std::vector<uint64_t>()> scripted;
  // Decodes asked for and not yet handed over or cancelled.
  size_t pending() const { return callbacks_.size(); }

 private:
  struct Job {
    uint64_t id;
    std::string bytes, name;
    PictureLimits limits;
  };
  struct Done {
    uint64_t id;
    DecodedPicture picture;
  };
  void Run();
  void HandOver(uint64_t upto, bool wait);
  void HandOverScripted(const std::vector<uint64_t>& ids);
  void Hand(Done& d);

  Handover handover_;
  // Shared with the worker, under mu_.
  std::mutex mu_;
  std::condition_variable wake_, finished_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  uint64_t working_ = 0;  // the id the worker holds, 0 when idle
  bool stop_ = false;
  // The main thread's.
  std::thread thread_;
  std::vector<std::pair<uint64_t, PictureCallback>> callbacks_;  // in the order asked
  uint64_t next_id_ = 1;
};

}  // namespace ws
