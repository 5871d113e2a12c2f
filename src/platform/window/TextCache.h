#pragma once
// Texts as GL textures, rendered by SDL_ttf in white (the quad's colour tints them). Labels
// arrive in display order (Arabic already shaped into presentation forms), so they are laid
// out left to right exactly as they stand: no script or direction is given to the shaper.
// Textures not used in a frame are freed at the end of the next one.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ui/Widgets.h"
#include "platform/window/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace ws {

class TextCache {
 public:
  struct Entry {
    GLuint texture = 0;
    int width = 0, height = 0;
    long lastFrame = 0;
  };

  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Finds a font file of Debian's fonts-dejavu-core; false (with the reason) when none opens.
  bool Open(std::string& error);
  // The texture of `text` at `pixel_size`, wrapped at `wrap_width` pixels (0: one line), its
  // lines lined up by `align`. Null for an empty text or one the font cannot render.
  const Entry* Get(const std::string& text, int pixel_size, int wrap_width, TextAlign align, long frame);
  void EndFrame(long frame);
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* Font(int pixel_size);
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, TextAlign>, Entry> entries_;
};

}  // namespace ws
