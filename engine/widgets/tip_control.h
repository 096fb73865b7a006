// Tooltip panels: a framed panel sized to its text, shown next to the pointer after a short delay
// and kept inside the main window's client area (the frame, the delay and the placing are the
// shared CTipPanel's).
//
// CTipControl shows a plain text, or a title and a text joined in one body, in dark text on a
// light frame, 800 ms after it is asked. CTipControlEx (a twin, not a subclass) shows a yellow
// title over a white body and, through ShowTipControlEX, a third coloured line, 50 ms after it
// is asked. Both live in NEngine with the other engine widgets.
//
// ShowTipControl with a title and a width of 0 characters restarts the delay but prepares nothing
// more, so the panel shows what was last prepared. ShowTipControlEX would divide by that width
// when sizing a titled body, and refuses such a call (false, nothing changed).
#pragma once

#include "engine/widgets/tip_panel.h"

namespace NEngine {

class CTipControl : public CTipPanel {
 public:
  static constexpr DWORD kShowDelay = 800;

  CTipControl();
  CTipControl(const CTipControl& other);
  CTipControl& operator=(const CTipControl& other);

  // Builds the hidden panel on the frame picture; call once.
  void InitTipControl(const char* framePicture);
  using CTipPanel::ShowTipControl;
  // Prepares the text and (re)starts the show delay. A null title shows the text on one line; a
  // title shows "title", an empty line and the text in one body wrapped at `width` characters of
  // 12 pixels; a title with a width of 0 prepares nothing more than the restart. False, nothing
  // changed, for an empty text or while the left button is held.
  bool ShowTipControl(const char* title, const char* text, unsigned char width);
};

class CTipControlEx : public CTipPanel {
 public:
  static constexpr DWORD kShowDelay = 50;
  // Extra line styles: 0 green, 1 red; others keep the line's colour.
  static constexpr unsigned char kStyleGreen = 0;
  static constexpr unsigned char kStyleRed = 1;

  CTipControlEx();
  CTipControlEx(const CTipControlEx& other);
  CTipControlEx& operator=(const CTipControlEx& other);

  void InitTipControl(const char* framePicture);
  using CTipPanel::ShowTipControl;
  // As CTipControl's, with the title in its own yellow element above the body; an empty title
  // shows the text on one line of 12 pixels; a title with a width of 0 prepares nothing more than
  // the restart.
  bool ShowTipControl(const char* title, const char* text, unsigned char width);
  // As ShowTipControl, plus an extra line below the title (green for style 0, red for style 1)
  // when extra is neither null nor empty. A non-empty title with a width of 0 is refused.
  bool ShowTipControlEX(const char* title, const char* text, unsigned char width, const char* extra,
                        unsigned char style);

  CDxText& GetExtra() { return m_txtExtra; }

 private:
  // Also puts the title at (5, 5) and shows it.
  bool BeginTitledShow(const char* text);

  CDxText m_txtExtra;
};

}  // namespace NEngine
