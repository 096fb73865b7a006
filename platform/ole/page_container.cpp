/*
 * Serves litehtml with fonts, text measurement, drawing and resources. Page text arrives as UTF-8
 * and is decoded one character at a time for the backend font face. Addresses are converted to GBK
 * and resolved against the page address before the loader fetches them. Every drawing and clip
 * call goes to the canvas given by SetCanvas and does nothing while none is set. load_image
 * fetches each picture once into images_, and the size and drawing methods only read that map. A
 * picture therefore appears only after load_image has run for its address. Fonts are heap objects
 * passed to litehtml as opaque handles and freed by delete_font.
 */
#include "platform/ole/page_container.h"

#include <algorithm>
#include <cctype>

#include "platform/ole/page_loader.h"
#include "platform/win32/kernel/codepage.h"

namespace qvwin::ole::detail {
namespace {

// Packs the colour as 0xAARRGGBB, the order PageCanvas expects.
uint32_t Argb(const litehtml::web_color& color) {
  return static_cast<uint32_t>(color.alpha) << 24 | static_cast<uint32_t>(color.red) << 16 |
         static_cast<uint32_t>(color.green) << 8 | color.blue;
}

// The next character of UTF-8 text; U+FFFD for a broken sequence.
char32_t NextCharacter(const char*& text) {
  auto c = static_cast<unsigned char>(*text++);
  if (c < 0x80) return c;
  // The lead byte gives the count of continuation bytes: 110xxxxx → 1, 1110xxxx → 2, 11110xxx → 3.
  // A stray continuation byte or any byte of 0xF8 and above gives U+FFFD.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the payload bits of the lead byte. For example, "é" is C3 A9, which gives (0xC3
  // & 0x1F) << 6 | 0x29 = 0xE9.
  char32_t value = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    auto next = static_cast<unsigned char>(*text);
    // A bad byte, including the terminating NUL, is left unconsumed, so decoding never runs past
    // the end and the next call starts at that byte.
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    value = value << 6 | (next & 0x3F);
    ++text;
  }
  return value;
}

// The first family of a CSS font list, without quotes.
std::string FirstFamily(const char* list) {
  std::string family = list ? list : "";
  // With no comma, find returns npos and the whole list is kept.
  family = family.substr(0, family.find(','));
  family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
  family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
  size_t first = family.find_first_not_of(' ');
  size_t last = family.find_last_not_of(' ');
  // A null, empty or all-space list falls back to SimSun, the same face as get_default_font_name.
  // For example, "\"SimSun\", serif" gives SimSun.
  return first == std::string::npos ? std::string("SimSun") : family.substr(first, last - first + 1);
}

}  // namespace

std::string PageContainer::Resolve(const litehtml::tchar_t* reference, const litehtml::tchar_t* base) const {
  std::string ansi = qvwin::detail::Utf8ToGbkLossy(reference ? reference : "");
  // A null or empty base falls back to the page's own address.
  std::string from = base && *base ? qvwin::detail::Utf8ToGbkLossy(base) : address_;
  return ResolveAddress(from, ansi);
}

const backend::Image* PageContainer::FindImage(const std::string& address) const {
  auto found = images_.find(address);
  // A failed load is stored as an empty Image, so width 0 counts as not found.
  if (found == images_.end() || found->second.width <= 0) return nullptr;
  return &found->second;
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* metrics) {
  backend::FontRequest request;
  request.face = FirstFamily(faceName);
  // Sizes below 1 are raised to 1, then passed negated as the request height.
  request.height = -std::max(size, 1);
  request.weight = weight;
  request.italic = italic == litehtml::fontStyleItalic;
  auto font = std::make_unique<Font>();
  font->face = backend::FontFace::Open(request);
  // Returns the null handle when no face opens; text_width and draw_text then do nothing for it.
  if (!font->face) return 0;
  font->decoration = decoration;
  int height = font->face->CellHeight();
  // The ascent is four fifths of the cell height, rounded. For example, a height of 16 gives
  // ascent 13, descent 3 and x_height 6.
  font->ascent = (height * 4 + 2) / 5;
  if (metrics) {
    metrics->height = height;
    metrics->ascent = font->ascent;
    metrics->descent = height - font->ascent;
    metrics->x_height = font->ascent / 2;
    metrics->draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough));
  }
  // litehtml owns the font from here until it passes the handle to delete_font.
  return reinterpret_cast<litehtml::uint_ptr>(font.release());
}

void PageContainer::delete_font(litehtml::uint_ptr font) { delete reinterpret_cast<Font*>(font); }

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
  auto* face = reinterpret_cast<Font*>(font);
  if (face == nullptr || text == nullptr) return 0;
  int width = 0;
  while (*text) width += face->face->Advance(NextCharacter(text));
  return width;
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
  auto* face = reinterpret_cast<Font*>(font);
  if (face == nullptr || text == nullptr || canvas_ == nullptr) return;
  int height = face->face->CellHeight();
  // Aligns the cell to the bottom of the box, because DrawGlyph takes the top of the line's cell.
  int top = pos.bottom() - height;
  int x = pos.x;
  backend::GlyphBitmap glyph;
  while (*text) {
    char32_t c = NextCharacter(text);
    // Characters the face cannot render still move the pen.
    if (face->face->Render(c, &glyph)) canvas_->DrawGlyph(x, top, glyph, Argb(color));
    x += face->face->Advance(c);
  }
  // The underline sits one pixel below the ascent and spans the total advance (x - pos.x).
  if (face->decoration & litehtml::font_decoration_underline) canvas_->FillRect(pos.x, top + face->ascent + 1, x - pos.x, 1, Argb(color));
  if (face->decoration & litehtml::font_decoration_linethrough) {
    // The strike line sits two thirds of the ascent below the top. An ascent of 13 puts it at top
    // + 8.
    canvas_->FillRect(pos.x, top + face->ascent * 2 / 3, x - pos.x, 1, Argb(color));
  }
}

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
  if (canvas_ == nullptr) return;
  if (!marker.image.empty()) {
    // A picture that loaded replaces the bullet; otherwise the code falls through to a drawn
    // marker.
    if (const backend::Image* picture = FindImage(Resolve(marker.image.c_str(), marker.baseurl))) {
      canvas_->DrawImage(*picture, marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height);
      return;
    }
  }
  if (marker.marker_type == litehtml::list_style_type_none) return;
  // The side is two thirds of the smaller box dimension, at least 2, and centred. A 9x12 box gives
  // side 6 at x + 1.
  int side = std::max(std::min(marker.pos.width, marker.pos.height) * 2 / 3, 2);
  int x = marker.pos.x + (marker.pos.width - side) / 2;
  int y = marker.pos.y + (marker.pos.height - side) / 2;
  canvas_->FillRect(x, y, side, side, Argb(marker.color));
  // A circle is a filled square with a white inside, leaving a one-pixel ring. Every other type
  // stays a filled square.
  if (marker.marker_type == litehtml::list_style_type_circle && side > 2) {
    canvas_->FillRect(x + 1, y + 1, side - 2, side - 2, 0xFFFFFFFFu);
  }
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
  std::string address = Resolve(src, baseurl);
  // Each address is loaded at most once; the entry exists before loading, so failures are cached
  // too.
  if (images_.count(address)) return;
  backend::Image& picture = images_[address];
  std::string bytes;
  backend::ImageKind kind;
  if (!LoadResource(address, &bytes) || !backend::DecodeImage(bytes.data(), bytes.size(), &picture, &kind)) {
    // A failed fetch or decode leaves an empty Image, which FindImage treats as missing.
    picture = backend::Image();
  }
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& size) {
  const backend::Image* picture = FindImage(Resolve(src, baseurl));
  // A missing picture reports 0x0.
  size.width = picture ? picture->width : 0;
  size.height = picture ? picture->height : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& background) {
  if (canvas_ == nullptr) return;
  const litehtml::position& clip = background.clip_box;
  // Fully transparent colours are skipped.
  if (background.color.alpha > 0) canvas_->FillRect(clip.x, clip.y, clip.width, clip.height, Argb(background.color));
  if (background.image.empty()) return;
  const backend::Image* picture = FindImage(Resolve(background.image.c_str(), background.baseurl.c_str()));
  int width = background.image_size.width, height = background.image_size.height;
  if (picture == nullptr || width <= 0 || height <= 0) return;
  // Tiles are clipped to the clip box; the PopClip at the end balances this push.
  canvas_->PushClip(clip.x, clip.y, clip.width, clip.height);
  bool repeatX = background.repeat == litehtml::background_repeat_repeat ||
                 background.repeat == litehtml::background_repeat_repeat_x;
  bool repeatY = background.repeat == litehtml::background_repeat_repeat ||
                 background.repeat == litehtml::background_repeat_repeat_y;
  int startX = background.position_x, startY = background.position_y;
  // Steps back by whole tiles to start at or before the clip edge. For example, position 50,
  // clip.x 0 and width 30 give start -10, so tiles land at -10, 20 and 50.
  if (repeatX) startX -= ((startX - clip.x) / width + 1) * width;
  if (repeatY) startY -= ((startY - clip.y) / height + 1) * height;
  // Without repeat, the bound startY + 1 allows exactly one pass.
  for (int y = startY; y < (repeatY ? clip.bottom() : startY + 1); y += height) {
    for (int x = startX; x < (repeatX ? clip.right() : startX + 1); x += width) {
      canvas_->DrawImage(*picture, x, y, width, height);
    }
  }
  canvas_->PopClip();
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& box,
                                 bool) {
  if (canvas_ == nullptr) return;
  // Sides with zero width, none or hidden are skipped; every other style is drawn solid.
  auto drawn = [](const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden;
  };
  // Each side is a solid rectangle inside the box along its edge.
  if (drawn(borders.top)) canvas_->FillRect(box.x, box.y, box.width, borders.top.width, Argb(borders.top.color));
  if (drawn(borders.bottom)) {
    canvas_->FillRect(box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width,
                      Argb(borders.bottom.color));
  }
  if (drawn(borders.left)) canvas_->FillRect(box.x, box.y, borders.left.width, box.height, Argb(borders.left.color));
  if (drawn(borders.right)) {
    canvas_->FillRect(box.right() - borders.right.width, box.y, borders.right.width, box.height,
                      Argb(borders.right.color));
  }
}

void PageContainer::set_base_url(const litehtml::tchar_t* baseUrl) {
  // Replaces the page address, so later Resolve calls without a base use the new one.
  if (baseUrl && *baseUrl) address_ = ResolveAddress(address_, qvwin::detail::Utf8ToGbkLossy(baseUrl));
}

void PageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
  // Empty and fragment-only links are ignored, as is everything while no handler is set.
  if (url == nullptr || *url == '\0' || *url == '#' || !onAnchor_) return;
  onAnchor_(Resolve(url, nullptr));
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform transform) {
  // ASCII letters only: the pages are Chinese, whose characters have no case.
  if (transform == litehtml::text_transform_uppercase) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (transform == litehtml::text_transform_lowercase) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  } else if (transform == litehtml::text_transform_capitalize && !text.empty()) {
    // Only the first byte of the whole run is raised, not the first letter of each word.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseUrl) {
  std::string address = Resolve(url.c_str(), baseUrl.c_str());
  std::string bytes;
  // A failed load yields an empty style sheet rather than an error.
  text = LoadResource(address, &bytes) ? TextAsUtf8(bytes) : std::string();
  // References inside the sheet then resolve against the sheet's own address, given back in UTF-8.
  baseUrl = qvwin::detail::GbkToUtf8Lossy(address);
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  // Corner radii are ignored, so the clip is always rectangular; each push is undone by del_clip.
  if (canvas_) canvas_->PushClip(pos.x, pos.y, pos.width, pos.height);
}

void PageContainer::del_clip() {
  if (canvas_) canvas_->PopClip();
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  client.x = 0;
  client.y = 0;
  client.width = viewWidth_;
  client.height = viewHeight_;
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = viewWidth_;
  media.height = media.device_height = viewHeight_;
  // Fixed screen features: 8 bits per colour at 96 dpi, matching pt_to_px.
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The language is fixed, not read from the page.
  language = "zh";
  culture = "CN";
}

}  // namespace qvwin::ole::detail
