// The visual base of the one-line edit box: a container holding the selection highlight, the
// caret picture and the text. The pictures and the text are members; the create functions make
// them children, the item does not own them.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

namespace NEngine {

class CEditItem : public CDxContainer {
 public:
  // Style flags the create functions OR in.
  static constexpr unsigned char kStyleHighlight = 1;
  static constexpr unsigned char kStyleBackground = 2;
  static constexpr unsigned char kStyleInput = 4;
  static constexpr unsigned char kStyleNoLetters = 8;

  CEditItem();
  ~CEditItem() override;
  // Member-wise; the copy's children are its own members, in the source's order.
  CEditItem(const CEditItem& other);
  CEditItem& operator=(const CEditItem& other);

 protected:
  // Position and size from rect (x, y, width, height); the highlight (flag 1) and the text
  // become the next children.
  void InitItem(const SRect& rect, const char* highlight, unsigned char style);
  // Highlights [from, to) pixels of the text; equal whole numbers hide it.
  void CircleItem(float from, float to);
  // Makes the members that are children of `source` the children of this item, in source's
  // order; `mapped` answers this item's member for one of the source's.
  template <class F>
  void AdoptChildrenOf(const CDxContainer& source, F mapped);

  unsigned char m_byStyle;
  CDxImage m_Highlight;
  CDxImage m_Caret;
  CDxText m_Text;
};

template <class F>
void CEditItem::AdoptChildrenOf(const CDxContainer& source, F mapped) {
  RemoveAllChild();
  for (DWORD i = 0; i < source.GetChildCount(); ++i)
    if (CDxElement* mine = mapped(source.GetChildAt(i))) AddChild(mine);
}

}  // namespace NEngine
