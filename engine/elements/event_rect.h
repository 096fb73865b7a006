// An element that draws nothing and serves as a hit area for the mouse, sized from the elements
// it should cover.
#pragma once

#include "engine/elements/element.h"

namespace NEngine {

class CDxContainer;

class CEventRect : public CDxElement {
 public:
  // Mouse hit testing on; the first AddChildRect takes the child's rectangle as it is.
  CEventRect();
  ~CEventRect() override;
  CEventRect(const CEventRect& other);
  CEventRect& operator=(const CEventRect& other);

  // The first call takes the element's rectangle; later calls take it widened to hold (0, 0),
  // without looking at the rectangle this one had. Always true.
  virtual bool AddChildRect(CDxElement* element);

  // The element's rectangle in its parent's coordinates; for a container with children, each
  // edge moved by the matching edge of the box around its children's rectangles. A null element
  // gives an empty rectangle.
  static void GetElementRect(CDxElement* element, SRect& out);
  void SetRect(const SRect& rect);
  const SRect& GetRect() const { return _GetRect(); }

 private:
  bool m_bFirst;
};

}  // namespace NEngine
