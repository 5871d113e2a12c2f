/*
 * Renders each distinct label once with SDL_ttf, uploads it as a GL texture and answers later
 * calls from the stored entry. Open has to succeed first, since Get answers null while path_ is
 * empty. Get stamps an entry with the caller's frame number, and EndFrame drops entries whose
 * stamp has grown old. Uploads and deletes need the GL context current, those of the destructor
 * included.
 */
#include "platform/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

namespace ws {

namespace {
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
}

// path_ is filled only when Open succeeds, so it tells whether SDL_ttf is still running. Fonts
// have to be closed before TTF_Quit.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (!path_.empty()) TTF_Quit();
}

bool TextCache::Open(std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return false;
  }
  for (const char* f : kFontFiles)
    if (std::ifstream(f).good()) {
      path_ = f;
      return true;
    }
  TTF_Quit();
  error = "no DejaVu Sans font found (install fonts-dejavu-core)";
  return false;
}

// A failed open is stored as null too, so that size is not tried again.
TTF_Font* TextCache::Font(int px) {
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
  if (f) TTF_SetFontDirection(f, TTF_DIRECTION_LTR);  // display order as it stands
  fonts_[px] = f;
  return f;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int px, int wrap, TextAlign align, long frame) {
  if (text.empty() || path_.empty()) return nullptr;
  // Clamped before the key is built, so sizes 256 and 300 share one entry.
  px = std::clamp(px, 4, 256);
  wrap = std::max(wrap, 0);
  auto key = std::make_tuple(text, px, wrap, align);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastFrame = frame;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry e;
  e.lastFrame = frame;
  if (TTF_Font* f = Font(px)) {
    // The alignment is a setting of the font, which texts of one size share, so it is set again
    // before each render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // R,G,B,A bytes
      SDL_FreeSurface(s);
      if (rgba) {
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // SDL may pad its rows, so GL is told the real row length in pixels; it goes back to 0
        // below because other uploads expect packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.width = rgba->w;
        e.height = rgba->h;
        SDL_FreeSurface(rgba);
      }
    }
  }
  // A failed render is stored as well: its texture of 0 makes later calls answer null without
  // rendering again.
  auto [it, added] = entries_.emplace(std::move(key), e);
  return it->second.texture ? &it->second : nullptr;
}

// A text last used in frame 10 survives EndFrame(11), as 10 < 10 is false, and is freed by
// EndFrame(12).
void TextCache::EndFrame(long frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastFrame < frame - 1) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ws
