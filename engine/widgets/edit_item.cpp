/*
 * Builds the edit item's children: InitItem places the item and links the optional highlight and
 * the text, and CircleItem moves the highlight over a pixel span of the text. Copying and
 * assignment copy the three members and then rebuild the child list, so the new item links its own
 * members rather than the source's.
 */
#include "engine/widgets/edit_item.h"

#include <cmath>

namespace NEngine {

CEditItem::CEditItem() : CDxContainer(), m_byStyle(0) {}

// The children are members that die with the item: unlink them before the container part walks
// its list.
CEditItem::~CEditItem() { RemoveAllChild(); }

CEditItem::CEditItem(const CEditItem& other)
    : CDxContainer(other),
      m_byStyle(other.m_byStyle),
      m_Highlight(other.m_Highlight),
      m_Caret(other.m_Caret),
      m_Text(other.m_Text) {
  // A derived box adopts its own layout; the item alone knows only its three members.
  AdoptChildrenOf(other, [&](const CDxElement* e) -> CDxElement* {
    // The mapping returns null for any child outside these three members, so AdoptChildrenOf skips
    // it.
    if (e == &other.m_Highlight) return &m_Highlight;
    if (e == &other.m_Caret) return &m_Caret;
    if (e == &other.m_Text) return &m_Text;
    return nullptr;
  });
}

CEditItem& CEditItem::operator=(const CEditItem& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_byStyle = other.m_byStyle;
  m_Highlight = other.m_Highlight;
  m_Caret = other.m_Caret;
  m_Text = other.m_Text;
  // AdoptChildrenOf clears whatever child list the container assignment left behind before linking
  // this item's own members.
  AdoptChildrenOf(other, [&](const CDxElement* e) -> CDxElement* {
    if (e == &other.m_Highlight) return &m_Highlight;
    if (e == &other.m_Caret) return &m_Caret;
    if (e == &other.m_Text) return &m_Text;
    return nullptr;
  });
  return *this;
}

void CEditItem::InitItem(const SRect& rect, const char* highlight, unsigned char style) {
  _SetPos(SPoint(rect.left, rect.top));
  // The rect's right and bottom are used as width and height.
  _SetSize(SSize(rect.right, rect.bottom));
  if (style & kStyleHighlight) {
    AddChild(&m_Highlight);
    if (highlight) m_Highlight.Load("%s", highlight);
    m_Highlight._SetVisiable(false);
    m_Highlight._SetSize(SSize(rect.right, rect.bottom));
  }
  // The flags are ORed in, so a bit set by an earlier call stays set.
  m_byStyle |= style;
  AddChild(&m_Text);
  m_Text._SetEnableMouse(false);
  // The text gets a fixed width of 512, whatever the width of the box.
  m_Text._SetSize(SSize(512, rect.bottom));
  m_Text.SetAlignVertical(ALIGN_VCENTER);
}

void CEditItem::CircleItem(float from, float to) {
  // Compared as whole pixels: from 10.2 and to 10.8 both truncate to 10, so the highlight is
  // hidden at x 10.2, without the text's offset.
  if (std::trunc(from) == std::trunc(to)) {
    m_Highlight._SetX(from);
    m_Highlight._SetVisiable(false);
    return;
  }
  m_Highlight._SetVisiable(true);
  m_Highlight._SetWidth(to - from);
  // If the text sits at x 4, the span 10 to 30 gives a highlight at x 14 that is 20 wide.
  m_Highlight._SetX(m_Text._GetX() + from);
}

}  // namespace NEngine
