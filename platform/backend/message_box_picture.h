// What a message box looks like: its caption bar, icon, wrapped text and row of buttons, laid out
// and drawn into a picture with the suite's Chinese text face (宋体 at 12 pixels, unsmoothed, as
// the rest of the suite draws its texts), so a box reads the same on every desktop whatever
// fonts the display itself offers. No toolkit calls: the box window shows the picture.
// Internal to the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/renderer.h"

namespace qvwin::backend {

class MessageBoxPicture {
 public:
  // The face every part of the box is drawn with.
  static FontRequest Face();
  // Characters the text wraps at: lines never grow wider than this many pixels.
  static constexpr int kMaxTextWidth = 400;

  // Lays out the box; Ready() is false when the face cannot be opened.
  explicit MessageBoxPicture(const MessageBoxRequest& request);
  bool Ready() const { return face_ != nullptr; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The caption bar (drags the box) and where the text's first line starts.
  RenderRect CaptionBar() const { return captionBar_; }
  RenderRect TextArea() const { return textArea_; }
  // The text as wrapped, one entry a line.
  const std::vector<std::u32string>& Lines() const { return lines_; }
  int LineHeight() const { return lineHeight_; }
  size_t ButtonCount() const { return buttons_.size(); }
  RenderRect ButtonRect(size_t index) const { return buttons_[index]; }
  // The button under a point of the box, or -1.
  int ButtonAt(int x, int y) const;

  // The whole box, `focused` drawn with the focus frame, `pressed` (or -1) pushed in.
  void Draw(int focused, int pressed, Image* out);

 private:
  int TextWidth(const std::u32string& text);
  void DrawText(const std::u32string& text, int x, int y, uint32_t argb, Image* out);
  void DrawIcon(Image* out);
  void DrawButton(size_t index, bool focused, bool pressed, Image* out);

  MessageBoxRequest request_;
  std::unique_ptr<FontFace> face_;
  std::vector<std::u32string> lines_;
  std::vector<std::u32string> labels_;
  std::u32string caption_;
  RenderRect captionBar_;
  RenderRect icon_;
  RenderRect textArea_;
  std::vector<RenderRect> buttons_;
  int lineHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// UTF-8 to code points; a malformed byte stands for itself as U+FFFD.
std::u32string DecodeUtf8Text(const std::string& utf8);

}  // namespace qvwin::backend
