// Draws the promotion pictures the game ships and the sample promotion site serves: the icon
// atlases (512x512, a 4x4 grid of 128x128 icons) and the house interstitial pictures of each
// audience folder. Run through scripts/make_promotion_site; the output is committed.
//   promotion_art ATLAS.jpg PALETTE            an icon atlas (palette 0: built-in, 1: site)
//   promotion_art PICTURE.jpg SLOT W H TITLE   a house interstitial picture
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

// Pixels are stored row by row from the top, three bytes each with no padding between rows, which
// is the layout stbi_write_jpg expects. A new canvas is black.
struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 3, 0) {}
  // Drops points outside the canvas, so callers may draw past the edges. Colours are cut to a
  // byte, so they must stay within 0 to 255. On a canvas 512 wide, (2, 1) starts at byte (512 + 2)
  // * 3 = 1542.
  void Set(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
  }
  // x1 and y1 are excluded, so rectangles sharing an edge neither overlap nor leave a gap.
  void Rect(int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, r, g, b);
  }
};

// 5x7 capitals and digits, one byte a row, the high five bits of each used.
const char* kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
// Entries must stay in the order of kGlyphs, because Write uses a character's position there as
// the index here.
const unsigned char kFont[][7] = {
    {0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}, {0xF0, 0x88, 0x88, 0xF0, 0x88, 0x88, 0xF0},
    {0x70, 0x88, 0x80, 0x80, 0x80, 0x88, 0x70}, {0xF0, 0x88, 0x88, 0x88, 0x88, 0x88, 0xF0},
    {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0xF8}, {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0x80},
    {0x70, 0x88, 0x80, 0xB8, 0x88, 0x88, 0x78}, {0x88, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88},
    {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70}, {0x38, 0x10, 0x10, 0x10, 0x10, 0x90, 0x60},
    {0x88, 0x90, 0xA0, 0xC0, 0xA0, 0x90, 0x88}, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF8},
    {0x88, 0xD8, 0xA8, 0xA8, 0x88, 0x88, 0x88}, {0x88, 0x88, 0xC8, 0xA8, 0x98, 0x88, 0x88},
    {0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}, {0xF0, 0x88, 0x88, 0xF0, 0x80, 0x80, 0x80},
    {0x70, 0x88, 0x88, 0x88, 0xA8, 0x90, 0x68}, {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88},
    {0x78, 0x80, 0x80, 0x70, 0x08, 0x08, 0xF0}, {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}, {0x88, 0x88, 0x88, 0x88, 0x88, 0x50, 0x20},
    {0x88, 0x88, 0x88, 0xA8, 0xA8, 0xA8, 0x50}, {0x88, 0x88, 0x50, 0x20, 0x50, 0x88, 0x88},
    {0x88, 0x88, 0x50, 0x20, 0x20, 0x20, 0x20}, {0xF8, 0x08, 0x10, 0x20, 0x40, 0x80, 0xF8},
    {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70}, {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70},
    {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8}, {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70},
    {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10}, {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70},
    {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70}, {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40},
    {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70}, {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60},
    {0, 0, 0, 0, 0, 0, 0},                      {0, 0, 0, 0xF8, 0, 0, 0},
};

// Writes text with its top-left corner at (x, y), each font pixel `s` pixels wide.
void Write(Canvas& c, int x, int y, int s, const std::string& text, int r, int g, int b) {
  for (char ch : text) {
    // Lower case is drawn with the capitals. strchr also matches the terminator, which has no font
    // entry, hence the test of *at.
    const char* at = std::strchr(kGlyphs, ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (at && *at) {
      const unsigned char* rows = kFont[at - kGlyphs];
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (rows[row] & (0x80 >> col)) c.Rect(x + col * s, y + row * s, x + (col + 1) * s, y + (row + 1) * s, r, g, b);
    }
    // Five columns and one blank. Unknown characters advance too, so a text is always 6 * s *
    // length wide, which Picture relies on to centre the title.
    x += 6 * s;
  }
}

// Takes a hue in degrees, which must not be negative since fmod keeps the sign, with s and v from
// 0 to 1. A hue of 90 gives hp 1.5, so green is full and red is half of c.
void Hsv(double h, double s, double v, int& r, int& g, int& b) {
  double c = v * s, hp = std::fmod(h, 360.0) / 60.0, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double rr = 0, gg = 0, bb = 0;
  if (hp < 1) rr = c, gg = x;
  else if (hp < 2) rr = x, gg = c;
  else if (hp < 3) gg = c, bb = x;
  else if (hp < 4) gg = x, bb = c;
  else if (hp < 5) rr = x, bb = c;
  else rr = c, bb = x;
  // Lifts all three channels so that the largest equals v. Hue 0 with s 0.75 and v 0.85 gives 216,
  // 54, 54.
  double m = v - c;
  r = static_cast<int>((rr + m) * 255), g = static_cast<int>((gg + m) * 255), b = static_cast<int>((bb + m) * 255);
}

// One icon: a coloured tile with an emblem of its own and the slot number in a corner.
void Icon(Canvas& c, int x0, int y0, int slot, int palette) {
  int r, g, b;
  // Steps of 22.5 degrees spread 16 slots once round the colour wheel. Slot 16 reaches 360, which
  // wraps to 0.
  Hsv(slot * 22.5 + palette * 11.0, palette ? 0.55 : 0.75, palette ? 0.65 : 0.85, r, g, b);
  c.Rect(x0, y0, x0 + 128, y0 + 128, 20, 20, 28);
  c.Rect(x0 + 4, y0 + 4, x0 + 124, y0 + 124, r, g, b);
  // The centre sits 4 pixels above the tile's middle, so every emblem ends above the slot number
  // at y0 + 100.
  const int cx = x0 + 64, cy = y0 + 60;
  for (int y = y0 + 8; y < y0 + 120; ++y)
    for (int x = x0 + 8; x < x0 + 120; ++x) {
      const int dx = x - cx, dy = y - cy;
      bool in = false;
      switch (slot % 4) {
        case 0: in = dx * dx + dy * dy < 34 * 34; break;                        // disc
        case 1: in = std::abs(dx) + std::abs(dy) < 38; break;                   // diamond
        case 2: in = dy > -34 && dy < 30 && std::abs(dx) * 2 < (dy + 34); break;  // peak
        case 3: in = std::abs(dx) < 30 && std::abs(dy) < 30; break;             // block
      }
      // A channel of 216 becomes 183 and one of 54 becomes 237, so the emblem is always pale, at
      // 170 or more.
      if (in) c.Set(x, y, 255 - r / 3, 255 - g / 3, 255 - b / 3);
    }
  Write(c, x0 + 10, y0 + 100, 2, std::to_string(slot), 10, 10, 10);
  if (palette) Write(c, x0 + 96, y0 + 10, 2, "S", 10, 10, 10);  // the site's own set
}

int Atlas(const char* out, int palette) {
  Canvas c(512, 512);
  for (int slot = 1; slot <= 16; ++slot) {
    // Slots count from 1: slot 6 lands in column 1, row 1, at pixel (128, 128).
    const int column = (slot - 1) % 4, row = (slot - 1) / 4;  // row 0 at the top
    Icon(c, column * 128, row * 128, slot, palette);
  }
  return stbi_write_jpg(out, c.w, c.h, 3, c.px.data(), 88) ? 0 : 1;
}

int Picture(const char* out, int slot, int w, int h, const std::string& title) {
  Canvas c(w, h);
  int r, g, b;
  Hsv(slot * 67.0 + 200, 0.6, 0.5, r, g, b);
  for (int y = 0; y < h; ++y) {
    // Runs from 0 to just under 1. Red and green fade to about 40% and blue only to 70%, so the
    // picture gets darker and bluer downwards.
    const double t = static_cast<double>(y) / h;
    for (int x = 0; x < w; ++x) c.Set(x, y, static_cast<int>(r * (1 - t * 0.6)), static_cast<int>(g * (1 - t * 0.6)), static_cast<int>(b * (1 - t * 0.3)));
  }
  const int band = h / 5;
  c.Rect(0, h - band - h / 10, w, h - h / 10, 15, 15, 20);
  // The largest scale that fits both width and band, but at least 2. The extra 6 leaves a margin
  // and keeps the divisor above zero for an empty title. With w 600, h 500 and 9 letters, min(600
  // / 60, 100 / 9) gives 10.
  const int scale = std::max(2, std::min(w / (6 * static_cast<int>(title.size()) + 6), band / 9));
  Write(c, (w - 6 * scale * static_cast<int>(title.size())) / 2, h - band - h / 10 + (band - 7 * scale) / 2, scale, title, 240, 240, 240);
  Write(c, w / 10, h / 10, std::max(4, h / 28), std::to_string(slot), 250, 250, 250);
  // Nine font pixels down: the seven rows of the slot number and two of space.
  Write(c, w / 10, h / 10 + 9 * std::max(4, h / 28), 2, "PLAY NOW", 250, 250, 250);
  return stbi_write_jpg(out, c.w, c.h, 3, c.px.data(), 85) ? 0 : 1;
}

}  // namespace

// The argument count alone picks the mode, so a title with spaces must be passed as one argument.
// Exits with 1 when the picture cannot be written and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc == 3) return Atlas(argv[1], std::atoi(argv[2]));
  if (argc == 6) return Picture(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  std::fprintf(stderr, "usage: promotion_art ATLAS.jpg PALETTE | PICTURE.jpg SLOT W H TITLE\n");
  return 2;
}
