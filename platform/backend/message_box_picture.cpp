// A message box's layout and picture, drawn glyph by glyph with the suite's face.
#include "platform/backend/message_box_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/text_wrap.h"

namespace qvwin::backend {

namespace {

// Layout in pixels: the one-pixel outer frame, the caption bar's height, and the margin kept
// between frame, icon, text and buttons.
constexpr int kBorder = 1;
constexpr int kCaptionHeight = 22;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kLineGap = 2;
constexpr int kButtonWidth = 75;  // Windows' push buttons
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextToButtons = 16;
constexpr int kMinWidth = 160;

// Opaque 0xAARRGGBB colours, the layout Image holds.
constexpr uint32_t kFace = 0xFFF0F0F0;
constexpr uint32_t kFrame = 0xFF404040;
constexpr uint32_t kCaption = 0xFF0A246A;
constexpr uint32_t kCaptionText = 0xFFFFFFFF;
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kButtonFace = 0xFFE1E1E1;
constexpr uint32_t kLight = 0xFFFFFFFF;
constexpr uint32_t kShadow = 0xFFA0A0A0;
constexpr uint32_t kDark = 0xFF696969;

// Clips the rectangle to the picture before filling rows, so a rectangle lying partly off the
// picture writes only the part inside it.
void Fill(Image* out, int x, int y, int w, int h, uint32_t argb) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(out->width, x + w), y1 = std::min(out->height, y + h);
  for (int row = y0; row < y1; ++row)
    std::fill(out->pixels.begin() + static_cast<size_t>(row) * out->width + x0,
              out->pixels.begin() + static_cast<size_t>(row) * out->width + x1, argb);
}

// One-pixel outline: top and left edges in `topLeft`, then bottom and right in `bottomRight`;
// these are drawn last, so they take the top-right and bottom-left corners, which gives the bevel
// its raised or sunken look.
void Frame(Image* out, const RenderRect& r, uint32_t topLeft, uint32_t bottomRight) {
  Fill(out, r.x, r.y, r.w, 1, topLeft);
  Fill(out, r.x, r.y, 1, r.h, topLeft);
  Fill(out, r.x, r.y + r.h - 1, r.w, 1, bottomRight);
  Fill(out, r.x + r.w - 1, r.y, 1, r.h, bottomRight);
}

// Mixes each colour channel as src*coverage + dst*(255-coverage), rounded to nearest by the +127,
// and the result is always opaque. For example, src 0xFF over dst 0x00 at coverage 128 gives
// (32640+127)/255 = 128. Points off the picture and zero coverage leave the pixel alone.
void Blend(Image* out, int x, int y, uint32_t argb, uint8_t coverage) {
  if (x < 0 || y < 0 || x >= out->width || y >= out->height || coverage == 0) return;
  uint32_t& pixel = out->pixels[static_cast<size_t>(y) * out->width + x];
  uint32_t blended = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t src = (argb >> shift) & 0xFF, dst = (pixel >> shift) & 0xFF;
    blended |= ((src * coverage + dst * (255 - coverage) + 127) / 255) << shift;
  }
  pixel = blended;
}

}  // namespace

std::u32string DecodeUtf8Text(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
    // 11110xxx is 4; a continuation or other byte as lead gets 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut by the end of the string fails here, and because only one byte is skipped at
    // a time, each remaining byte becomes its own U+FFFD.
    bool ok = length > 0 && i + length <= utf8.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out += ok ? c : U'\uFFFD';
    i += ok ? length : 1;
  }
  return out;
}

FontRequest MessageBoxPicture::Face() {
  FontRequest request;
  request.face = u8"宋体";
  request.height = 12;
  request.antialiased = false;
  return request;
}

// Lays the box out from top to bottom: the caption bar, then a body with the icon beside the text,
// and the button row below. When the face cannot open, nothing is laid out and every size stays 0.
MessageBoxPicture::MessageBoxPicture(const MessageBoxRequest& request) : request_(request) {
  face_ = FontFace::Open(Face());
  if (!face_) return;
  lineHeight_ = face_->CellHeight() + kLineGap;
  caption_ = DecodeUtf8Text(request.title);
  WrapRules rules;
  rules.wrap = true;
  rules.breakLongWords = true;  // a long path or address must not run off the box
  rules.width = kMaxTextWidth;
  // Wraps using the face's own advances, so each line's measured width matches TextWidth.
  for (WrappedLine& line : WrapText(DecodeUtf8Text(request.text), rules, [this](char32_t c) { return face_->Advance(c); }))
    lines_.push_back(std::move(line.text));

  int textWidth = 0;
  for (const std::u32string& line : lines_) textWidth = std::max(textWidth, TextWidth(line));
  const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
  const bool hasIcon = request.icon != MessageBoxIcon::kNone;
  const int bodyTop = kBorder + kCaptionHeight + kMargin;
  const int bodyHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
  icon_ = {kBorder + kMargin, bodyTop, hasIcon ? kIconSize : 0, hasIcon ? kIconSize : 0};
  const int textX = hasIcon ? icon_.x + kIconSize + kMargin : kBorder + kMargin;
  // The text is centred vertically on the body. With a 32-pixel icon and one 14-pixel line, it
  // starts (32-14)/2 = 9 below the icon's top.
  textArea_ = {textX, bodyTop + (bodyHeight - textHeight) / 2, textWidth, textHeight};

  int rowWidth = 0;
  std::vector<int> widths;
  for (const MessageBoxButton& button : request.buttons) {
    labels_.push_back(DecodeUtf8Text(button.label));
    // Each button is at least Windows' width, and wider when its label plus a margin on each side
    // needs more.
    widths.push_back(std::max(kButtonWidth, TextWidth(labels_.back()) + 2 * kMargin));
    // A gap is counted from the second button on, so two 75-pixel buttons give a row of 75 +
    // (75+6) = 156.
    rowWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
  }
  // The box is as wide as the widest of its minimum, the text, the button row and the caption,
  // each with margins and frame. A 156-pixel row gives 156 + 26 = 182.
  width_ = std::max({kMinWidth, textX + textWidth + kMargin + kBorder, rowWidth + 2 * (kMargin + kBorder),
                     TextWidth(caption_) + 2 * (kMargin + kBorder)});
  const int buttonsTop = bodyTop + bodyHeight + kTextToButtons;
  // Centres the row: a 182-pixel box with a 156-pixel row puts the first button at x 13.
  int x = (width_ - rowWidth) / 2;
  for (int w : widths) {
    buttons_.push_back({x, buttonsTop, w, kButtonHeight});
    x += w + kButtonGap;
  }
  height_ = buttonsTop + kButtonHeight + kMargin + kBorder;
  captionBar_ = {kBorder, kBorder, width_ - 2 * kBorder, kCaptionHeight};
}

// The sum of per-character advances, with no kerning.
int MessageBoxPicture::TextWidth(const std::u32string& text) {
  int width = 0;
  for (char32_t c : text) width += face_->Advance(c);
  return width;
}

int MessageBoxPicture::ButtonAt(int x, int y) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const RenderRect& r = buttons_[i];
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return static_cast<int>(i);
  }
  return -1;
}

void MessageBoxPicture::DrawText(const std::u32string& text, int x, int y, uint32_t argb, Image* out) {
  GlyphBitmap glyph;
  for (char32_t c : text) {
    if (face_->Render(c, &glyph)) {
      for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx)
          Blend(out, x + glyph.left + gx, y + gy, argb, glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx]);
    }
    x += glyph.advance;
  }
}

// A disc in the icon's colour with its sign, as Windows' error, warning and information icons.
void MessageBoxPicture::DrawIcon(Image* out) {
  uint32_t colour = 0;
  std::u32string sign;
  switch (request_.icon) {
    case MessageBoxIcon::kError: colour = 0xFFD02828; sign = U"×"; break;
    case MessageBoxIcon::kWarning: colour = 0xFFE0A000; sign = U"!"; break;
    case MessageBoxIcon::kInformation: colour = 0xFF2060C0; sign = U"i"; break;
    case MessageBoxIcon::kNone: return;
  }
  // Each pixel's coverage comes from its centre's distance to the disc's edge, clamped to 0..1, so
  // the rim is softened. A centre 0.2 pixel outside the radius gets 0.3, which is 76 of 255.
  const float radius = kIconSize / 2.0f;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
      const float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      Blend(out, icon_.x + x, icon_.y + y, colour, static_cast<uint8_t>(inside * 255));
    }
  // Centres the sign by its advance width and the face's cell height.
  DrawText(sign, icon_.x + (kIconSize - TextWidth(sign)) / 2, icon_.y + (kIconSize - face_->CellHeight()) / 2,
           0xFFFFFFFF, out);
}

// A focused button gets a black outline first, and its bevel moves one pixel in. A pressed button
// gets a flat shadow outline. Otherwise it gets two rings: light over dark, then face over shadow
// inside.
void MessageBoxPicture::DrawButton(size_t index, bool focused, bool pressed, Image* out) {
  RenderRect r = buttons_[index];
  Fill(out, r.x, r.y, r.w, r.h, kButtonFace);
  if (focused) {
    Frame(out, r, kText, kText);  // the button Enter chooses
    r = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  }
  if (pressed) {
    Frame(out, r, kShadow, kShadow);
  } else {
    Frame(out, r, kLight, kDark);
    Frame(out, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kButtonFace, kShadow);
  }
  // A pressed label moves one pixel down and right.
  const int shift = pressed ? 1 : 0;
  const int labelWidth = TextWidth(labels_[index]);
  const int textX = r.x + (r.w - labelWidth) / 2 + shift;
  const int textY = r.y + (r.h - face_->CellHeight()) / 2 + shift;
  DrawText(labels_[index], textX, textY, kText, out);
  if (focused) {
    // The dotted focus frame around the label.
    const RenderRect dots{r.x + 3, r.y + 3, r.w - 6, r.h - 6};
    // Draws every other pixel, 3 pixels in from the edge that is left after the focus outline.
    for (int x = dots.x; x < dots.x + dots.w; x += 2) {
      Fill(out, x, dots.y, 1, 1, kText);
      Fill(out, x, dots.y + dots.h - 1, 1, 1, kText);
    }
    for (int y = dots.y; y < dots.y + dots.h; y += 2) {
      Fill(out, dots.x, y, 1, 1, kText);
      Fill(out, dots.x + dots.w - 1, y, 1, 1, kText);
    }
  }
}

void MessageBoxPicture::Draw(int focused, int pressed, Image* out) {
  out->width = width_;
  out->height = height_;
  // The picture is sized and filled even without a face, so an unready box yields a 0 x 0 picture
  // and returns.
  out->pixels.assign(static_cast<size_t>(width_) * height_, kFace);
  if (!face_) return;
  // Order matters: each later part paints over the earlier ones.
  Frame(out, {0, 0, width_, height_}, kFrame, kFrame);
  Fill(out, captionBar_.x, captionBar_.y, captionBar_.w, captionBar_.h, kCaption);
  DrawText(caption_, captionBar_.x + kMargin - kBorder, captionBar_.y + (kCaptionHeight - face_->CellHeight()) / 2,
           kCaptionText, out);
  DrawIcon(out);
  for (size_t i = 0; i < lines_.size(); ++i)
    DrawText(lines_[i], textArea_.x, textArea_.y + static_cast<int>(i) * lineHeight_, kText, out);
  // A `focused` or `pressed` value of -1 matches no index, so no button gets that look.
  for (size_t i = 0; i < buttons_.size(); ++i)
    DrawButton(i, static_cast<int>(i) == focused, static_cast<int>(i) == pressed, out);
}

}  // namespace qvwin::backend
