#pragma once
// What is made of a file (a decoded picture or clip, a checked content file), kept for the
// whole process while the path still names the same file, so that every world of the process
// (each test, each game of a balancing run) reads and decodes it once. A value is shared as it
// is: keep only values nobody changes once made.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace ws {

// Which file a path names now: its size, change time, inode and device.
struct FileStamp {
  long long size = 0, mtime_ns = 0, inode = 0, device = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// Null when the path names no regular file.
std::optional<FileStamp> FileStampOf(const std::string& path);

template <class T>
class FileCache {
 public:
  // The value made of `path` while it was the file `stamp` says; null otherwise.
  std::optional<T> Find(const std::string& path, const FileStamp& stamp) {
    std::lock_guard lock(mutex_);
    auto it = made_.find(path);
    if (it == made_.end() || !(it->second.first == stamp)) return std::nullopt;
    return it->second.second;
  }
  // Keeps what was made of the file `stamp`, if the path still names that file.
  void Keep(const std::string& path, const FileStamp& stamp, T value) {
    if (FileStampOf(path) != stamp) return;  // changed while it was read
    std::lock_guard lock(mutex_);
    made_.insert_or_assign(path, std::pair<FileStamp, T>{stamp, std::move(value)});
  }

  // The one cache of the process for values of type T made by `Maker` (a tag type).
  template <class Maker>
  static FileCache& Shared() {
    static FileCache cache;
    return cache;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::pair<FileStamp, T>> made_;
};

}  // namespace ws
