// Tooltip panels: a framed panel sized to its text, shown next to the pointer after a short delay
// and kept inside the main window's client area.
//
// CTipControl shows a plain text, or a title and a text joined in one body, in dark text on a
// light frame, 800 ms after it is asked. CTipControlEx (a twin, not a subclass) shows a yellow
// title over a white body and, through ShowTipControlEX, a third coloured line, 50 ms after it
// is asked. Both live in NEngine with the other engine widgets.
//
// The frame is nine cuts of one picture with fixed 10-pixel borders. The panel's own game timer
// 26 is the show delay; 27 is killed with it whenever the panel hides or restarts and is never
// started here. From the moment a text is prepared IsTipActive is true, so a leave handler can
// cancel a pending tooltip with ShowTipControl(2) before it ever appears.
//
// ShowTipControl with a title and a width of 0 characters restarts the delay but prepares nothing
// more, so the panel shows what was last prepared. ShowTipControlEX would divide by that width
// when sizing a titled body, and refuses such a call (false, nothing changed). Copies own their
// own frame and texts and never inherit a pending show: a copy of a waiting panel is hidden.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/game_timer.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

namespace NEngine {

class CTipControl : public CDxContainer, public CGameTimer {
 public:
  // The frame's cuts, in the order they are held and appended to the panel.
  enum EFramePart : int {
    FRAME_TOP = 0,
    FRAME_BOTTOM,
    FRAME_LEFT,
    FRAME_RIGHT,
    FRAME_CENTER,
    FRAME_TOP_LEFT,
    FRAME_BOTTOM_LEFT,
    FRAME_TOP_RIGHT,
    FRAME_BOTTOM_RIGHT,
    FRAME_PARTS
  };
  static constexpr WORD kShowTimer = 26;
  static constexpr WORD kSpareTimer = 27;
  static constexpr DWORD kShowDelay = 800;

  CTipControl();
  // Kills timers 26 and 27 before the parts go.
  ~CTipControl() override;
  CTipControl(const CTipControl& other);
  CTipControl& operator=(const CTipControl& other);

  // Builds the hidden panel on the frame picture; call once.
  void InitTipControl(const char* framePicture);
  // 1 shows the prepared panel at the pointer, 2 hides it (and cancels a pending show); other
  // modes do nothing.
  void ShowTipControl(unsigned char mode);
  // Prepares the text and (re)starts the show delay. A null title shows the text on one line; a
  // title shows "title", an empty line and the text in one body wrapped at `width` characters of
  // 12 pixels; a title with a width of 0 prepares nothing more than the restart. False, nothing
  // changed, for an empty text or while the left button is held.
  bool ShowTipControl(const char* title, const char* text, unsigned char width);
  // Lays the frame out for a width x height panel and gives the panel that size.
  void DeepTipControl(float width, float height);
  // True from the moment a text is prepared until the panel hides.
  bool IsTipActive();
  bool GetVisiable();
  // The show delay has ended: shows the panel at the pointer.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  CDxImage& GetFrameImage(int part) { return m_imgFrame[part]; }
  CDxText& GetTitle() { return m_txtTitle; }
  CDxText& GetBody() { return m_txtBody; }

 private:
  bool HasFrame() const;
  void AppendParts();
  // The refusals and the restart every prepared text begins with.
  bool BeginShow(const char* text);

  CDxImage m_imgFrame[FRAME_PARTS];
  // 0 hidden, 1 shown or waiting to be shown.
  int32_t m_nState;
  CDxText m_txtTitle;
  CDxText m_txtBody;
};

class CTipControlEx : public CDxContainer, public CGameTimer {
 public:
  using EFramePart = CTipControl::EFramePart;
  static constexpr int FRAME_PARTS = CTipControl::FRAME_PARTS;
  static constexpr WORD kShowTimer = 26;
  static constexpr WORD kSpareTimer = 27;
  static constexpr DWORD kShowDelay = 50;
  // Extra line styles: 0 green, 1 red; others keep the line's colour.
  static constexpr unsigned char kStyleGreen = 0;
  static constexpr unsigned char kStyleRed = 1;

  CTipControlEx();
  ~CTipControlEx() override;
  CTipControlEx(const CTipControlEx& other);
  CTipControlEx& operator=(const CTipControlEx& other);

  void InitTipControl(const char* framePicture);
  void ShowTipControl(unsigned char mode);
  // As CTipControl's, with the title in its own yellow element above the body; an empty title
  // shows the text on one line of 12 pixels; a title with a width of 0 prepares nothing more than
  // the restart.
  bool ShowTipControl(const char* title, const char* text, unsigned char width);
  // As ShowTipControl, plus an extra line below the title (green for style 0, red for style 1)
  // when extra is neither null nor empty. A non-empty title with a width of 0 is refused.
  bool ShowTipControlEX(const char* title, const char* text, unsigned char width, const char* extra,
                        unsigned char style);
  void DeepTipControl(float width, float height);
  bool IsTipActive();
  bool GetVisiable();
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  CDxImage& GetFrameImage(int part) { return m_imgFrame[part]; }
  CDxText& GetTitle() { return m_txtTitle; }
  CDxText& GetBody() { return m_txtBody; }
  CDxText& GetExtra() { return m_txtExtra; }

 private:
  bool HasFrame() const;
  void AppendParts();
  // The refusals and the restart both ShowTipControl and ShowTipControlEX begin with.
  bool BeginShow(const char* text);

  CDxImage m_imgFrame[FRAME_PARTS];
  int32_t m_nState;
  CDxText m_txtTitle;
  CDxText m_txtBody;
  CDxText m_txtExtra;
};

}  // namespace NEngine
