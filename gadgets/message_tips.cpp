/*
 * Keeps a capped list of ticker notices. InitMessageTips attaches the parts and hooks the scroll
 * bar, AddMessage appends a line and trims the oldest, and the scroll bar and the mouse wheel move
 * the list's view. InitMessageTips must run before AddMessage, because the list and the bar are
 * created there.
 */
#include "gadgets/message_tips.h"

#include "gadgets/message_item.h"

namespace {

constexpr DWORD kTextColour = 0xFFFAFAFA;

}  // namespace

CMessageTips::CMessageTips() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CMessageTips::~CMessageTips() { RemoveAllChild(); }

void CMessageTips::InitMessageTips(const char* background, const char* scrollFolder) {
  _SetEnableMouse(true);
  AddChild(&m_Background);
  AddChild(&m_List);
  AddChild(&m_Scroll);
  m_Background.Load("%s", background);

  m_Scroll.Create(scrollFolder, NEngine::SCROLL_VERTICAL, false);
  m_List.CreateRich(SRect(0, 0, 451, 155), nullptr, 0, 2);
  m_List.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", kTextColour);

  m_Scroll._SetPos(SPoint(385, 3));
  m_Scroll._SetHeight(120);
  m_List._SetPos(SPoint(12, 5));
  _SetVisiable(false);
  m_Scroll.HookEvent(NEngine::CScrollItem::EVT_SCROLL_CHANGED,
                     NEngine::TCallBack(&CMessageTips::OnScrollChanged, this));
  _SetSize(SSize(400, 163));
}

void CMessageTips::AddMessage(const char* text) {
  CMessageItem* line = new CMessageItem;
  line->SetMessageText(text);
  m_List.InsertItem(line);  // the list owns its lines
  // Past kMaxLines the surplus first lines go and the view is redrawn at the bar's current
  // position, so the 101st notice removes the first.
  if (m_List.GetLineCount() > kMaxLines) {
    m_List.RemoveFirstLines(m_List.GetLineCount() - kMaxLines);
    m_List.UpdateView(m_Scroll.GetViewPos());
  }
  m_Scroll.SetClientLength(static_cast<float>(m_List.GetTotalHeight()), m_List._GetHeight(), true, 0);
}

bool CMessageTips::OnMouseWheeled(const NEngine::SMouseEvent& e) {
  if (e.m_nWheel != 0 && m_Scroll._GetVisiable()) m_Scroll.OnParentMouseWheel(static_cast<float>(e.m_nWheel));
  return true;
}

NEngine::TResult CMessageTips::OnScrollChanged(const NEngine::CObjectEvent<NEngine::CScrollItem>& e) {
  // Moves the list's view to the bar's position; an event without a sender is ignored.
  if (e.m_pObject != nullptr) m_List.UpdateView(e.m_pObject->GetViewPos());
  return NEngine::TR_HANDLED;
}
