// Text faces: fontconfig finds the file for a family name, SDL_ttf rasterises glyphs. Windows'
// Chinese faces ("宋体" and friends) are not installed on Linux; they and any other non-Latin
// name go to AR PL UMing CN, which also draws the characters a Latin face lacks, as Windows' font
// linking would. It is the face closest to 宋体 in its metrics: a Ming face whose Chinese
// characters fill the em (so a height of 12 gives 12-pixel characters in a 12-pixel line, as
// 宋体's cell is its em), with half-width (6 pixels at 12) monospaced Latin letters and digits,
// and hand-tuned bitmap strikes from 11 to 16 pixels with one-pixel strokes. WenQuanYi Zen Hei
// stands in where it is missing.
//
// Heights are Windows': a positive height is the cell (line) height, a negative one the
// character (em) height. A Chinese face's cell is its em, so both give that many pixels. A Latin
// face takes the largest size whose line fits a positive height; the Chinese characters it lacks
// come from the Chinese face at the same pixel height, on the Latin face's baseline.
// Unsmoothed glyphs come from the bitmap strikes where the face has them, else from the outline
// with FreeType's light hinting, which keeps thin stems that its normal hinting drops.
//
// A program makes dozens of font objects of a few faces: a family is matched once a process
// (font_match.h) and the fonts of one file, size and style draw with one opened face
// (ttf_fonts.h).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "platform/backend/font_match.h"
#include "platform/backend/renderer.h"
#include "platform/backend/ttf_fonts.h"

namespace qvwin::backend {

namespace {

// Windows faces for Chinese text, by their Chinese and English names (UTF-8).
bool IsChineseFace(const std::string& face) {
  static const char* const kNames[] = {
      u8"宋体", u8"新宋体", u8"黑体", u8"微软雅黑", u8"楷体", u8"楷体_GB2312", u8"仿宋", u8"仿宋_GB2312",
      u8"隶书", u8"幼圆", u8"华文细黑", "SimSun", "NSimSun", "SimHei", "Microsoft YaHei", "KaiTi",
      "FangSong", "LiSu", "YouYuan"};
  for (const char* name : kNames)
    if (strcasecmp(face.c_str(), name) == 0) return true;
  for (unsigned char c : face)
    if (c >= 0x80) return true;  // any other non-Latin name
  return false;
}

// The Chinese face for unsmoothed or smoothed text: AR PL UMing CN, else WenQuanYi Zen Hei.
bool MatchChinese(bool antialiased, FontFile* out) {
  if (MatchFontFile("AR PL UMing CN", true, out) && out->family.rfind("AR PL UMing", 0) == 0) return true;
  return MatchFontFile(antialiased ? "WenQuanYi Zen Hei" : "WenQuanYi Zen Hei Sharp", true, out);
}

class TtfFace final : public FontFace {
 public:
  ~TtfFace() override {
    std::lock_guard<std::mutex> lock(TtfLock());
    ReleaseTtfFont(primary_);
    ReleaseTtfFont(fallback_);
  }

  bool Open(const FontRequest& request) {
    antialiased_ = request.antialiased;
    int height = request.height == 0 ? 12 : request.height;
    int em = height > 0 ? height : -height;
    bool cjk = IsChineseFace(request.face);
    FontFile primaryFile, chineseFile;
    bool haveChinese = MatchChinese(antialiased_, &chineseFile);
    if (cjk) {
      if (!haveChinese) return false;
      primaryFile = chineseFile;
    } else if (!MatchFontFile(request.face.empty() ? std::string("Liberation Sans") : request.face, false,
                              &primaryFile)) {
      return false;
    }
    description_ = primaryFile.family + " (" + primaryFile.path + ")";

    std::lock_guard<std::mutex> lock(TtfLock());
    int style = (request.weight >= 600 ? TTF_STYLE_BOLD : 0) | (request.italic ? TTF_STYLE_ITALIC : 0);
    if (cjk) {
      primary_ = AcquireTtfFont(primaryFile, -em, style, antialiased_);
      if (!primary_) return false;
      // The cell is the em; the characters stand on the baseline that leaves the face's descent
      // below them, which puts every strike's full-height glyphs inside the cell.
      cell_ = em;
      baseline_ = cell_ + TTF_FontDescent(primary_->font);
      return true;
    }
    primary_ = AcquireTtfFont(primaryFile, height, style, antialiased_);
    if (!primary_) return false;
    cell_ = height > 0 ? height : primary_->fontHeight;
    // A positive height's extra rows are leading above the characters, as in a Windows cell.
    baseline_ = cell_ - primary_->fontHeight + primary_->ascent;
    if (haveChinese) fallback_ = AcquireTtfFont(chineseFile, -em, style, antialiased_);
    return true;
  }

  int CellHeight() const override { return cell_; }

  int Advance(char32_t c) override {
    std::lock_guard<std::mutex> lock(TtfLock());
    int advance = 0;
    TTF_GlyphMetrics32(FaceFor(c).font, c, nullptr, nullptr, nullptr, nullptr, &advance);
    return std::max(0, advance);
  }

  bool Render(char32_t c, GlyphBitmap* out) override {
    std::lock_guard<std::mutex> lock(TtfLock());
    const SharedTtfFont& face = FaceFor(c);
    int minx = 0, advance = 0;
    TTF_GlyphMetrics32(face.font, c, &minx, nullptr, nullptr, nullptr, &advance);
    out->advance = std::max(0, advance);
    out->left = std::min(0, minx);
    out->width = 0;
    out->height = cell_;
    out->coverage.clear();
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyph = antialiased_ ? TTF_RenderGlyph32_Blended(face.font, c, white)
                                      : TTF_RenderGlyph32_Solid(face.font, c, white);
    if (!glyph) return true;  // nothing to draw (a space) is not an error
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    if (!argb) return false;
    // The glyph surface's baseline lies the face's ascent below its top row; every face puts its
    // baseline on the cell's, and rows outside the cell are cut.
    int top = baseline_ - face.ascent;
    out->width = argb->w;
    out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
    SDL_LockSurface(argb);
    for (int y = std::max(0, -top); y < argb->h && top + y < out->height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              static_cast<size_t>(y) * argb->pitch);
      uint8_t* dest = out->coverage.data() + static_cast<size_t>(top + y) * out->width;
      for (int x = 0; x < argb->w; ++x) dest[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
  }

  std::string Description() const override { return description_; }

 private:
  const SharedTtfFont& FaceFor(char32_t c) const {
    if (fallback_ && !TTF_GlyphIsProvided32(primary_->font, c) && TTF_GlyphIsProvided32(fallback_->font, c))
      return *fallback_;
    return *primary_;
  }

  // Shared with every other text face of the same file, size and style.
  const SharedTtfFont* primary_ = nullptr;
  const SharedTtfFont* fallback_ = nullptr;
  int cell_ = 0;
  int baseline_ = 0;  // rows from the cell's top to the baseline
  bool antialiased_ = true;
  std::string description_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const FontRequest& request) {
  auto face = std::make_unique<TtfFace>();
  if (!face->Open(request)) return nullptr;
  return face;
}

}  // namespace qvwin::backend
