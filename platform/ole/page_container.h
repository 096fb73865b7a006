// litehtml's document container over the page canvas: fonts from the backend's faces, pictures
// decoded by the backend, style sheets and pictures loaded by the page loader, and anchor clicks
// handed to the page view. Internal to the WebBrowser stand-in.
#pragma once

#include <litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/renderer.h"
#include "platform/ole/page_canvas.h"

namespace qvwin::ole::detail {

class PageContainer : public litehtml::document_container {
 public:
  PageContainer() = default;

  // The address the page came from (ANSI code page), against which references resolve.
  void SetAddress(const std::string& address) { address_ = address; }
  void SetViewSize(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
  }
  void SetCanvas(PageCanvas* canvas) { canvas_ = canvas; }
  // Called with the resolved address (ANSI code page) of a followed link.
  void SetAnchorHandler(std::function<void(const std::string&)> handler) { onAnchor_ = std::move(handler); }
  const std::string& caption() const { return caption_; }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* metrics) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 12; }
  const litehtml::tchar_t* get_default_font_name() const override { return "SimSun"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redrawOnReady) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& size) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& background) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& box,
                    bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override { caption_ = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* baseUrl) override;
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& element) override;
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseUrl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX,
                bool validY) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;  // every element is litehtml's own; scripts stay text that is not shown
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  struct Font {
    std::unique_ptr<backend::FontFace> face;
    int ascent = 0;
    unsigned decoration = 0;
  };

  // A reference from the page (UTF-8) as an absolute address in the ANSI code page.
  std::string Resolve(const litehtml::tchar_t* reference, const litehtml::tchar_t* base) const;
  const backend::Image* FindImage(const std::string& address) const;

  PageCanvas* canvas_ = nullptr;
  std::string address_;
  std::string caption_;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  std::function<void(const std::string&)> onAnchor_;
  std::map<std::string, backend::Image> images_;  // by address; a failed load stays empty
};

}  // namespace qvwin::ole::detail
