// What the two tooltip panels share: a nine-part frame, a title and a body over a container, the
// show delay on the panel's own game timer, and the placing beside the pointer.
//
// The frame is nine cuts of one picture with fixed 10-pixel borders. Game timer 26 is the show
// delay; 27 is killed with it whenever the panel hides or restarts and is never started here.
// From the moment a text is prepared IsTipActive is true, so a leave handler can cancel a pending
// tooltip with ShowTipControl(2) before it ever appears. Copies own their own frame and texts and
// never inherit a pending show: a copy of a waiting panel is hidden.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/nine_frame.h"

namespace NEngine {

class CTipPanel : public CDxContainer, public CGameTimer {
 public:
  // The frame's cuts, in the order they are held and appended to the panel: the nine-part
  // frame's own order, so the frame functions take the panel's images as they stand.
  enum EFramePart : int {
    FRAME_TOP = NINE_TOP,
    FRAME_BOTTOM = NINE_BOTTOM,
    FRAME_LEFT = NINE_LEFT,
    FRAME_RIGHT = NINE_RIGHT,
    FRAME_CENTER = NINE_CENTRE,
    FRAME_TOP_LEFT = NINE_TOP_LEFT,
    FRAME_BOTTOM_LEFT = NINE_BOTTOM_LEFT,
    FRAME_TOP_RIGHT = NINE_TOP_RIGHT,
    FRAME_BOTTOM_RIGHT = NINE_BOTTOM_RIGHT,
    FRAME_PARTS = NINE_PART_COUNT
  };
  static constexpr WORD kShowTimer = 26;
  static constexpr WORD kSpareTimer = 27;
  // The width the panels count for a character of their 12-pixel font, and their line height.
  static constexpr float kCharWidth = 12;

  // Kills timers 26 and 27 before the parts go.
  ~CTipPanel() override;

  // 1 shows the prepared panel at the pointer, 2 hides it (and cancels a pending show); other
  // modes do nothing.
  void ShowTipControl(unsigned char mode);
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

 protected:
  // `middle` is a text drawn between the title and the body, or null.
  CTipPanel(DWORD showDelay, CDxText* middle);
  // A copy holds no parts until the derived panel, its middle text built, calls AppendPartsOf.
  CTipPanel(const CTipPanel& other, CDxText* middle);
  // Copies the parts' looks and appends the parts when the source had them.
  CTipPanel& operator=(const CTipPanel& other);
  // Appends the parts when the source holds them and this panel does not yet.
  void AppendPartsOf(const CTipPanel& other);

  // Puts the parts in the panel (once), gives the title and the body their colours and weights,
  // cuts the frame from the picture and hides the panel from the pointer.
  void InitPanel(const char* framePicture, DWORD titleColour, DWORD bodyColour);
  // The refusals (an empty text, the left button held) and the restart every prepared text
  // begins with; the body goes to (5, 5) and shows.
  bool BeginShow(const char* text);
  // The one-line body of a panel without a title, and the frame around it.
  void ShowOneLine(const char* text);
  // The body `width` characters of 12 pixels wide and `height` high, and the frame around it.
  void SizeBody(unsigned char width, float height);
  // The body's character count over the width, as the panels count their lines.
  float BodyLines(unsigned char width);

  static void SetTipFont(CDxText& text, DWORD colour, unsigned int weight);

  CDxImage m_imgFrame[FRAME_PARTS];
  // 0 hidden, 1 shown or waiting to be shown.
  int32_t m_nState;
  CDxText m_txtTitle;
  CDxText m_txtBody;

 private:
  bool HasFrame() const;
  void AppendParts();

  const DWORD m_dwShowDelay;
  CDxText* m_pMiddle;
};

}  // namespace NEngine
