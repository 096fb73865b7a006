/*
 * One ticker line: the constructor attaches and styles the edit once, and SetMessageText sizes the
 * item from the edit's height after the text is set.
 */
#include "gadgets/message_item.h"

namespace {

constexpr DWORD kTextColour = 0xFFFAFAFA;
constexpr float kItemWidth = 390;
constexpr float kTextLeft = 10;
constexpr float kTextWidth = 355;

}  // namespace

CMessageItem::CMessageItem() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {
  AddChild(&m_Edit);
  m_Edit.EditCreate(true, true, false, -1, false);
  m_Edit.SetLineSpace(5);
  m_Edit.SetColor(kTextColour);
  m_Edit._SetPos(SPoint(kTextLeft, 0));
  m_Edit._SetWidth(kTextWidth);
}

CMessageItem::~CMessageItem() { RemoveAllChild(); }

void CMessageItem::SetMessageText(const char* text) {
  // A null text shows as empty.
  m_Edit.SetContent(text != nullptr ? text : "");
  _SetSize(SSize(kItemWidth, m_Edit._GetHeight() + 5));
}
