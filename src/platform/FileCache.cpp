/*
 * Stamps a path with what stat reports, for FileCache to compare; a failed stat or a directory
 * gives nullopt.
 */
#include "platform/FileCache.h"

#include <sys/stat.h>

namespace ws {

std::optional<FileStamp> FileStampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Seconds become nanoseconds: 2 s and 5 ns give 2000000005.
  return FileStamp{static_cast<long long>(st.st_size),
                   static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                   static_cast<long long>(st.st_ino), static_cast<long long>(st.st_dev)};
}

}  // namespace ws
