#include "platform/ui/PictureDecoder.h"

#include <algorithm>

namespace ws {

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t PictureDecoder::Decode(std::string bytes, std::string name, PictureCallback done, PictureLimits limits) {
  const uint64_t id = next_id_++;
  callbacks_.emplace_back(id, std::move(done));
  {
    std::lock_guard lock(mu_);
    jobs_.push_back({id, std::move(bytes), std::move(name), limits});
  }
#ifdef __EMSCRIPTEN__
  // A page has no threads: the picture is decoded here, and handed over as it would be by the
  // worker (at the next frame's Deliver).
  {
    std::lock_guard lock(mu_);
    Job job = std::move(jobs_.back());
    jobs_.pop_back();
    DecodedPicture out;
    out.texture = DecodePicture(job.bytes, std::move(job.name), out.error, job.limits);
    done_.push_back({job.id, std::move(out)});
  }
  return id;
#endif
  // The worker starts with the first picture: a world that decodes nothing has no thread.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
  return id;
}

void PictureDecoder::Cancel(uint64_t id) {
  std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
  std::lock_guard lock(mu_);
  std::erase_if(jobs_, [id](const Job& j) { return j.id == id; });
}

void PictureDecoder::Run() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    working_ = job.id;
    lock.unlock();
    DecodedPicture out;
    out.texture = DecodePicture(job.bytes, std::move(job.name), out.error, job.limits);
    job.bytes = std::string();  // the download's bytes go here, not in a frame
    lock.lock();
    working_ = 0;
    done_.push_back({job.id, std::move(out)});
    finished_.notify_all();
  }
}

void PictureDecoder::Deliver() {
  if (callbacks_.empty()) return;
  if (scripted) {
    HandOverScripted(scripted());
    return;
  }
  // Only what was asked for before this frame: a picture asked for by a callback below, or
  // later in the frame, waits for the next one.
  HandOver(next_id_ - 1, handover_ == Handover::NextFrame);
}

void PictureDecoder::Finish() {
  while (!callbacks_.empty()) HandOver(next_id_ - 1, true);
}

void PictureDecoder::HandOver(uint64_t upto, bool wait) {
  std::vector<Done> due;
  {
    std::unique_lock lock(mu_);
    if (wait) {
      // Every job up to `upto` is queued, held by the worker or done; wait while any is not done.
      finished_.wait(lock, [&] {
        const bool queued = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id <= upto; });
        return !queued && (working_ == 0 || working_ > upto);
      });
    }
    auto keep = std::partition(done_.begin(), done_.end(), [&](const Done& d) { return d.id <= upto; });
    due.assign(std::make_move_iterator(done_.begin()), std::make_move_iterator(keep));
    done_.erase(done_.begin(), keep);
  }
  std::sort(due.begin(), due.end(), [](const Done& a, const Done& b) { return a.id < b.id; });
  for (Done& d : due) Hand(d);
}

void PictureDecoder::HandOverScripted(const std::vector<uint64_t>& ids) {
  std::vector<Done> due;
  {
    std::unique_lock lock(mu_);
    for (uint64_t id : ids) {
      if (id == 0 || id >= next_id_) continue;  // never asked for in this run
      finished_.wait(lock, [&] {
        const bool queued = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == id; });
        return !queued && working_ != id;
      });
      auto it = std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.id == id; });
      if (it == done_.end()) continue;  // cancelled before it was decoded
      due.push_back(std::move(*it));
      done_.erase(it);
    }
  }
  for (Done& d : due) Hand(d);
}

void PictureDecoder::Hand(Done& d) {
  auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.first == d.id; });
  if (it == callbacks_.end()) return;  // cancelled
  PictureCallback done = std::move(it->second);
  callbacks_.erase(it);
  if (onHandedOver) onHandedOver(d.id);
  if (done) done(d.picture);
}

}  // namespace ws
