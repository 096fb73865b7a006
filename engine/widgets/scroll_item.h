// A scroll bar built from skin pictures: a track, two arrow buttons and a nine-patch thumb with a
// drag handle on top. Everything is measured in pixels of thumb travel: the position is the
// thumb's offset from the end of the front arrow, and the view position of the content is derived
// from it. Every application of the position fires EVT_SCROLL_CHANGED on the bar, changed or not.
//
// The parts are members and children of the bar; a copy of a built bar builds its own parts and
// hooks them to itself, never to the source.
#pragma once

#include "engine/elements/container.h"
#include "engine/elements/event_rect.h"
#include "engine/events/scroll_sink.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/nine_cut_image.h"

namespace NEngine {

class CScrollItem : public CDxContainer {
 public:
  static const BaseString EVT_SCROLL_CHANGED;

  CScrollItem();
  ~CScrollItem() override;
  CScrollItem(const CScrollItem& other);
  CScrollItem& operator=(const CScrollItem& other);

  // A vertical bar follows its height, a horizontal one its width.
  void _SetWidth(float width) override;
  void _SetHeight(float height) override;
  // The bar's length along its direction: places the back arrow, stretches the track, sizes the
  // thumb and applies the position.
  virtual void _SetLength(float length);

  // Builds the bar from folder\Up.png, Down.png, Btn.png and Back.png (the _H names for a
  // horizontal bar). A null folder builds nothing, and so does a second call.
  void Create(const char* folder, ScrollFlag direction, bool autoHide);
  // New content and view lengths. With follow set, growth of the content keeps the view at the
  // same distance from the end (anchor not above 0) or near the anchor. Always true.
  bool SetClientLength(float clientLength, float viewLength, bool follow, float anchor);
  // (client length - view length) x position / travel, or 0 without travel.
  float GetViewPos();
  void SetViewPos(float viewPos);
  // A parent that receives the wheel forwards it here: one notch (120) is one step.
  TResult OnParentMouseWheel(float wheelDelta);

  ScrollFlag GetDirection() const { return m_eDirection; }
  float GetStep() const { return m_fStep; }
  bool IsAutoHide() const { return m_bAutoHide; }
  float GetClientLength() const { return m_fClientLength; }
  CButton& GetFrontButton() { return m_FrontBtn; }
  CButton& GetBackButton() { return m_BackBtn; }
  CNineCutImage& GetThumb() { return m_Thumb; }
  CDxImage& GetTrack() { return m_Track; }
  CEventRect& GetDragRect() { return m_DragRect; }

  float GetScrollLen();
  float GetTotalPos();
  float GetCurPos();
  void SetCurPos(float pos);
  float GetScrollViewLength();

 protected:
  // Thumb length (at least 20) and travel from the lengths; shows or hides the bar and thumb.
  void UpdateDragLength();
  // Clamps the position to the travel, places the thumb and fires EVT_SCROLL_CHANGED.
  void Update();

  TResult OnDragMove(const CEventArgs& args);
  TResult OnlClickImage(const CEventArgs& args);
  TResult OnlClickFront(const CEventArgs& args);
  TResult OnlClickQueen(const CEventArgs& args);

 private:
  bool IsVertical() const { return m_eDirection == SCROLL_VERTICAL; }
  // Makes the parts children and hooks them to this bar.
  void Assemble();
  bool IsBuilt() const { return m_Track._GetParent() == this; }
  float BarLength() const { return IsVertical() ? _GetHeight() : _GetWidth(); }
  float FrontLength() { return IsVertical() ? m_FrontBtn._GetHeight() : m_FrontBtn._GetWidth(); }
  float BackLength() { return IsVertical() ? m_BackBtn._GetHeight() : m_BackBtn._GetWidth(); }

  CDxImage m_Track;
  CButton m_FrontBtn;
  CButton m_BackBtn;
  CNineCutImage m_Thumb;
  CEventRect m_DragRect;
  ScrollFlag m_eDirection;
  float m_fPos;
  float m_fTotal;
  float m_fStep;
  bool m_bAutoHide;
  float m_fClientLength;
  float m_fViewLength;
};

}  // namespace NEngine
