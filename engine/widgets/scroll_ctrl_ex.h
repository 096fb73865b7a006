// A scroll view: a clipped window (the view) onto a larger client container, with a vertical and
// a horizontal scroll bar. Sizes flow one way: a size change of the view or of the client
// recomputes the bars, each bar applies its position, and the applied position moves the client
// and fires SCROLL_CHANGED_V or SCROLL_CHANGED_H on the scroll view.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/widgets/scroll_item.h"

namespace NEngine {

// The client container's position after a scroll (0 or negative).
class EventScrollChanged : public CEventArgs {
 public:
  EventScrollChanged() : m_fX(0), m_fY(0) { m_strTypeName = "EventScrollChanged"; }
  EventScrollChanged(float x, float y) : m_fX(x), m_fY(y) { m_strTypeName = "EventScrollChanged"; }
  EventScrollChanged(const EventScrollChanged& other) = default;
  EventScrollChanged& operator=(const EventScrollChanged& other) = default;

  float m_fX;
  float m_fY;
};

class CScrollCtrlEx : public CDxContainer {
 public:
  CScrollCtrlEx();
  ~CScrollCtrlEx() override;
  // A copy has its own view, client and bars, hooked to itself; the client's children stay with
  // the source.
  CScrollCtrlEx(const CScrollCtrlEx& other);
  CScrollCtrlEx& operator=(const CScrollCtrlEx& other);

  void _SetWidth(float width) override;
  void _SetHeight(float height) override;
  // Sizes the view to what the bars leave and recomputes the bars (no follow, anchor (0, 0)).
  void _SetSize(const SSize& size) override;
  // The wheel goes to the vertical bar when it is shown, else to the horizontal one. Always false.
  bool OnMouseWheeled(const SMouseEvent& e) override;

  // Adds the bars flagged in `bars` built from folder's pictures. A second call is refused.
  bool ScrollCreate(const char* folder, ScrollFlag bars, bool autoHide);
  bool SetScrollRect(const SRect& rect);
  bool SetClientSize(const SSize& size, bool follow, const SPoint& anchor);
  // Only the coordinates of flagged bars are read.
  void SetClientPos(SPoint& position);
  bool AddClientChild(CDxElement* element);

  DWORD GetScrollFlags() const { return m_dwFlags; }
  CDxContainer& GetClient() { return m_Client; }
  CDxContainer& GetView() { return m_View; }
  CScrollItem& GetVScroll() { return m_VScroll; }
  CScrollItem& GetHScroll() { return m_HScroll; }

 protected:
  virtual TResult OnScrollChangedV(const CEventArgs& args);
  virtual TResult OnScrollChangedH(const CEventArgs& args);

  void UpdateScrollSize(bool follow, const SPoint& anchor);

 private:
  void Assemble();
  void HookBars();
  bool BarsAdded() const { return m_VScroll._GetParent() == this || m_HScroll._GetParent() == this; }

  DWORD m_dwFlags;
  CDxContainer m_Client;
  CDxContainer m_View;
  CScrollItem m_VScroll;
  CScrollItem m_HScroll;
};

}  // namespace NEngine
