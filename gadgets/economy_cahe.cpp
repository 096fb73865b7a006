/*
 * Plays server notices on a one-line strip and lists them in a popup. ViseEconomyCahe moves a
 * record from the free list, or a new one, to the queue's end, adds the text to the popup and
 * starts it with StartEPlay, which sets m_nCurrentCode and m_fLineExtent. Timer 16 then blinks or
 * moves the line in OnGameTimer, and FinishNotice sends the oldest record back to the free list
 * and starts the next. InitEconomyCahe must run first, since it builds the element tree and sets
 * the strip size that the layouts use.
 */
#include "gadgets/economy_cahe.h"

#include <cstring>
#include <new>

#include "engine/events/event_names.h"
#include "platform/win32/kernel/codepage.h"

namespace {

struct SkinPictures {
  const char* background;
  const char* openButton;
  const char* closeButton;
  const char* popup;
  const char* scrollFolder;
};

constexpr SkinPictures kCircusSkin = {"circus\\system\\cahe.png", "circus\\system\\Messageopen.png",
                                      "circus\\system\\MessageClose.png", "circus\\system\\Messagetip.png",
                                      "circus\\croll_1"};
constexpr SkinPictures kLobbySkin = {"QV\\system\\cahe.png", "QV\\system\\Messageopen.png",
                                     "QV\\system\\MessageClose.png", "QV\\system\\Messagetip.png", "QV\\scroll_1"};

constexpr DWORD kLineColour = 0xFFFAFAFA;
// Repeat count for both timed modes; FinishNotice kills the timer once the queue is empty.
constexpr DWORD kForever = 65535;
// At the 500 ms blink interval, 60 firings is about 30 seconds of blinking.
constexpr int kBlinkFirings = 60;

// The text cut to at most `limit` bytes without splitting a double-byte character.
BaseString BoundedCopy(const char* text, size_t limit) {
  size_t length = std::strlen(text);
  if (length <= limit) return BaseString(text);
  size_t cut = 0;
  while (cut < limit) {
    // A lead byte takes its trail byte along unless the terminator follows it. With limit 4 and
    // the text a, pair, pair, cut goes to 1, then 3, then 5 would pass 4, so 3 bytes are kept.
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[cut])) && text[cut + 1] != '\0' ? 2 : 1;
    if (cut + step > limit) break;
    cut += step;
  }
  return BaseString(std::string(text, cut).c_str());
}

}  // namespace

// Code 0 until the first notice, so an early timer firing matches no mode.
CEconomyCahe::CEconomyCahe()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_TickerFrame(NEngine::DX_ELE_CONTAINER),
      m_fLineExtent(0), m_nCurrentCode(0) {}

CEconomyCahe::~CEconomyCahe() {
  // The timer goes first so that no tick touches records being deleted; the member elements are
  // then detached before they are destroyed.
  KillGameTimer(kTickerTimer);
  for (int i = 0; i < m_FreeItems.GetSize(); ++i) delete m_FreeItems.GetAt(i);
  for (int i = 0; i < m_Queue.GetSize(); ++i) delete m_Queue.GetAt(i);
  m_FreeItems.RemoveAll();
  m_Queue.RemoveAll();
  m_TickerFrame.RemoveAllChild();
  RemoveAllChild();
}

bool CEconomyCahe::InitEconomyCahe(bool circus) {
  const SkinPictures& skin = circus ? kCircusSkin : kLobbySkin;
  _SetEnableMouse(true);
  AddChild(&m_TickerFrame);
  m_TickerFrame.AddChild(&m_TickerLine);
  AddChild(&m_Popup);
  AddChild(&m_OpenButton);
  AddChild(&m_CloseButton);
  m_TickerLine.SetColor(kLineColour);
  m_TickerLine._SetVisiable(false);

  m_Background.Load("%s", skin.background);
  m_OpenButton.Init(skin.openButton, 4, NEngine::BTN_RES_HORIZONTAL);
  m_CloseButton.Init(skin.closeButton, 4, NEngine::BTN_RES_HORIZONTAL);
  // Both buttons share one spot; ShowTickerState shows one and hides the other.
  m_OpenButton._SetPos(SPoint(385, 2));
  m_CloseButton._SetPos(SPoint(385, 2));

  m_Popup.InitMessageTips(skin.popup, skin.scrollFolder);
  m_Popup._SetPos(SPoint(0, -121));  // opens above the strip
  _SetSize(m_Background._GetSize());
  _SetVisiable(true);
  m_CloseButton._SetVisiable(false);

  m_TickerFrame._SetPos(SPoint(5, 4));
  m_TickerFrame._SetSize(SSize(380, 35));
  m_TickerFrame.SetScissorRect(true);

  m_OpenButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEconomyCahe::OnOpenMessageTip, this));
  m_CloseButton.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEconomyCahe::OnCloseMessageTip, this));
  return true;
}

bool CEconomyCahe::ViseEconomyCahe(const char* text, enEconomyCode code) {
  if (text == nullptr || *text == '\0') return false;
  // The oldest record goes back to the free list first, so the queue stays at 64: the 65th notice
  // drops the 1st.
  if (m_Queue.GetSize() >= kMaxQueuedNotices) RemoveItem(m_Queue.GetAt(0));
  tagEconomyCode* item = GetFreeItem();
  if (item == nullptr) return false;
  item->eCode = code;
  item->strText = BoundedCopy(text, kMaxNoticeBytes);
  // A recycled record keeps its old count for other codes; a new one starts at 0.
  if (code == ECONOMY_BLINK || code == ECONOMY_STILL) item->wCount = 1;
  else if (code == ECONOMY_SCROLL) item->wCount = 2;
  m_Popup.AddMessage(item->strText.c_str());
  StartEPlay(item->strText.c_str(), code);
  return true;
}

// GetAt on an empty free list gives null, and a zeroed record is allocated instead; either way the
// record becomes the queue's newest.
tagEconomyCode* CEconomyCahe::GetFreeItem() {
  tagEconomyCode* item = m_FreeItems.GetAt(0);
  if (item != nullptr) {
    m_FreeItems.RemoveAt(0);
  } else {
    item = new (std::nothrow) tagEconomyCode();
    if (item == nullptr) return nullptr;
  }
  m_Queue.Add(item);
  return item;
}

bool CEconomyCahe::RemoveItem(tagEconomyCode* item) {
  // Only a record found in the queue moves, so none enters the free list twice.
  if (m_Queue.Remove(item) != nullptr) m_FreeItems.Add(item);
  return true;
}

unsigned CEconomyCahe::StartEPlay(const char* text, enEconomyCode code) {
  m_nCurrentCode = code;
  m_TickerLine._SetVisiable(true);
  const SSize strip = m_Background._GetSize();
  if (code == 0) return 1;
  switch (code) {
    case ECONOMY_BLINK:
      m_TickerLine.SetMessageText(text);
      m_TickerLine._SetPos(SPoint(6, 3));
      // A 400 by 40 strip gives a 388 by 34 line at (6,3): 6 pixels off each side, 3 off the top
      // and bottom.
      m_TickerLine._SetSize(SSize(strip.width - 12, strip.height - 6));
      m_fLineExtent = m_TickerLine._GetWidth();
      SetGameTimer(kTickerTimer, 500, kForever);
      break;
    case ECONOMY_SCROLL:
      m_TickerLine.SetMessageText(text);
      m_TickerLine._SetPos(SPoint(strip.width - 6, 3));  // enters from the right edge
      m_TickerLine._SetSize(SSize(1024, strip.height - 6));
      m_fLineExtent = 1024;
      SetGameTimer(kTickerTimer, 100, kForever);
      break;
    case ECONOMY_STILL:
      m_TickerLine._SetPos(SPoint(6, 3));
      m_TickerLine.SetMessageText(text);
      break;
    default:
      break;
  }
  return 0;
}

bool CEconomyCahe::OnGameTimer(WORD id, DWORD, DWORD fires, DWORD) {
  if (id != kTickerTimer) return true;
  switch (m_nCurrentCode) {
    case ECONOMY_BLINK:
      if (fires < kBlinkFirings) m_TickerLine._SetVisiable(!m_TickerLine._GetVisiable());
      else FinishNotice();
      break;
    case ECONOMY_SCROLL:
      if (static_cast<int>(m_TickerLine._GetX() + m_fLineExtent) >= 0) {
        m_TickerLine._SetX(m_TickerLine._GetX() - 3);
      } else if (tagEconomyCode* oldest = m_Queue.GetAt(0); oldest != nullptr && oldest->wCount >= 2) {
        --oldest->wCount;
        StartEPlay(oldest->strText.c_str(), oldest->eCode);  // another pass from the right edge
      } else {
        FinishNotice();
      }
      break;
    case ECONOMY_STILL:
      // Moves only while an earlier blink or scroll notice's timer runs, by that notice's extent.
      if (static_cast<int>(m_TickerLine._GetY() + m_fLineExtent) >= 6) m_TickerLine._SetY(m_TickerLine._GetY() - 1);
      else FinishNotice();
      break;
    default:
      break;
  }
  return true;
}

// With the queue empty the line is hidden and the timer killed, so nothing moves until the next
// notice.
void CEconomyCahe::FinishNotice() {
  if (m_Queue.GetSize() > 0) RemoveItem(m_Queue.GetAt(0));
  if (tagEconomyCode* next = m_Queue.GetAt(0)) {
    StartEPlay(next->strText.c_str(), next->eCode);
  } else {
    m_TickerLine._SetVisiable(false);
    KillGameTimer(kTickerTimer);
  }
}

// True shows the strip with its open button; false shows the popup with its close button.
void CEconomyCahe::ShowTickerState(bool ticker) {
  m_Popup._SetVisiable(!ticker);
  m_CloseButton._SetVisiable(!ticker);
  m_OpenButton._SetVisiable(ticker);
  m_TickerFrame._SetVisiable(ticker);
}

NEngine::TResult CEconomyCahe::OnOpenMessageTip(const NEngine::CEventArgs&) {
  ShowTickerState(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyCahe::OnCloseMessageTip(const NEngine::CEventArgs&) {
  ShowTickerState(true);
  return NEngine::TR_HANDLED;
}
