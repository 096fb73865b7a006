// The stepped scroll bar: scrolls content in whole steps (rows of a list, lines of a tree). It
// neither owns nor moves the content: the content reports its size through IScrollSink, and the
// bar asks it to move through the content's IScrollExtend. Arrow clicks, presses on the track and
// drags of the thumb change the step; a drag follows the mouse anywhere over the UI root and ends
// at the next left-button release anywhere.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/scroll_sink.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/pinch_image.h"

namespace NEngine {

class CScrollCtrl : public CDxContainer, public IScrollSink {
 public:
  CScrollCtrl();
  // Releases the bar as the UI root's scroll target and unhooks it from the root.
  ~CScrollCtrl() override;
  // A copy of a built bar builds its own children and hooks them (and the root) to itself.
  CScrollCtrl(const CScrollCtrl& other);
  CScrollCtrl& operator=(const CScrollCtrl& other);

  // Builds the bar from folder's pictures at place (x, y, width, height); direction 1 horizontal
  // or 2 vertical. False for a null folder, another direction, or a bar already built.
  bool ScrollCreate(const char* folder, const SRect& place, unsigned char direction);
  // The four values are x, y, width and height.
  bool ScrollMofidy(const SRect& place);
  bool ScrollMofidy(float x, float y, float width, float height);
  // Lays out the track and the arrows; false unless direction is 1 or 2.
  bool ScrollUpdate(unsigned char direction);
  // Shows or hides the thumb, places it for the current step and, with notify, tells the content
  // a move of delta steps.
  bool UpdateExcursion(bool show, int delta, bool notify);

  bool ScrollMouseBond(unsigned char kind, LONG count) override;
  bool ScrollSituation(float a, float b) override;
  bool ScrollExtentPtr(IScrollExtend* content) override;
  // A step below 1 (or a negative or non-finite size) is refused: false, nothing changed.
  bool ScrollExcursion(float total, float step, float view) override;

  TResult OnlClickFront(const CEventArgs& args);
  TResult OnlClickQueen(const CEventArgs& args);
  TResult OnlClickImage(const CEventArgs& args);
  TResult OnSTMouseMove(const CEventArgs& args);
  TResult OnMouseNulliy(const CEventArgs& args);

  DWORD GetCurStep() const { return m_dwCurStep; }
  DWORD GetLastStep() const { return m_dwLastStep; }
  float GetStepLength() const { return m_fStepLen; }
  float GetGrabOffset() const { return m_fGrab; }
  bool IsDragging() const { return m_bDragging; }
  BYTE GetDirection() const { return m_byDirection; }
  CPinchImage& GetThumb() { return m_Thumb; }
  CDxImage& GetTrack() { return m_Track; }
  CButton& GetFrontButton() { return m_FrontBtn; }
  CButton& GetBackButton() { return m_BackBtn; }

 private:
  bool IsBuilt() const { return m_byDirection != 255; }
  // Vertical readings win when both bits are set.
  bool Vertical() const { return (m_byDirection & 2) != 0; }
  float Along(CDxElement& e) { return Vertical() ? e._GetY() : e._GetX(); }
  float LengthOf(CDxElement& e) { return Vertical() ? e._GetHeight() : e._GetWidth(); }
  // The end of the front arrow along the bar: where the thumb's travel starts.
  float TravelStart() { return Along(m_FrontBtn) + LengthOf(m_FrontBtn); }
  // The pointer's position along the bar in the bar's coordinates.
  float PointerAlong(const CEventArgs& args, bool& ok);
  // The step under a point along the bar, 0 to the last step.
  DWORD StepAt(float p);
  // Hooks the parts, and the UI root, to this bar.
  void Hook();
  void MoveTo(DWORD step);

  DWORD m_dwCurStep;
  DWORD m_dwLastStep;
  float m_fGrab;
  float m_fStepLen;
  bool m_bDragging;
  BYTE m_byDirection;
  CPinchImage m_Thumb;
  IScrollExtend* m_pContent;
  CDxImage m_Track;
  CButton m_FrontBtn;
  CButton m_BackBtn;
};

}  // namespace NEngine
