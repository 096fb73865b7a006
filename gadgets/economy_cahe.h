// The economy ticker: a one-line strip that plays short server notices (blinking in place,
// scrolling from right to left, or standing still) and keeps the last notices it was given in a
// popup list opened by a button on the strip. A new notice plays at once; the timer moves the
// playing one and, when it is done, starts the oldest one still queued. Still notices are never
// done, so the queue and the popup keep only the newest ones: a server that talks all day does
// not grow the program.
//
// The ticker keeps its own copy of each notice's text (callers hand texts that live only while
// their message handler runs), cut to kMaxNoticeBytes.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "gadgets/message_item.h"
#include "gadgets/message_tips.h"

enum enEconomyCode : int32_t {
  ECONOMY_BLINK = 1,
  ECONOMY_SCROLL = 2,
  ECONOMY_STILL = 4,
};

// One queued notice.
struct tagEconomyCode {
  // Passes still to play: 1 for blink and still, 2 for scroll; other codes leave it.
  uint16_t wCount;
  enEconomyCode eCode;
  // The ticker's own copy of the caller's text.
  BaseString strText;
};

class CEconomyCahe : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  // The timer that moves the playing notice.
  static constexpr WORD kTickerTimer = 16;
  // Longer notices are cut, at a whole character.
  static constexpr size_t kMaxNoticeBytes = 4096;
  // Notices queued at most: still notices are never done, so a talkative server would otherwise
  // queue every one it sends. The oldest go first.
  static constexpr int kMaxQueuedNotices = 64;

  CEconomyCahe();
  // Frees every record of both lists.
  ~CEconomyCahe() override;
  // A copy would share the records of both lists and free them twice.
  CEconomyCahe(const CEconomyCahe&) = delete;
  CEconomyCahe& operator=(const CEconomyCahe&) = delete;

  // Builds the strip and the popup: the match hall's pictures for true, the lobby's for false.
  // Called once, after the owner added the ticker to its container; true.
  bool InitEconomyCahe(bool circus);
  // Queues the notice (the oldest queued one goes once kMaxQueuedNotices are queued), lists it in
  // the popup and plays it at once; false for a null or empty text or when no record can be had.
  bool ViseEconomyCahe(const char* text, enEconomyCode code);
  // Advances the playing notice on timer 16; always true.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  CMessageItem& GetTickerLine() { return m_TickerLine; }
  NEngine::CDxContainer& GetTickerFrame() { return m_TickerFrame; }
  CMessageTips& GetPopup() { return m_Popup; }
  NEngine::CButton& GetOpenButton() { return m_OpenButton; }
  NEngine::CButton& GetCloseButton() { return m_CloseButton; }
  int GetQueueCount() const { return m_Queue.GetSize(); }
  int GetFreeCount() const { return m_FreeItems.GetSize(); }
  tagEconomyCode* GetQueued(int index) const { return m_Queue.GetAt(index); }
  int32_t GetCurrentCode() const { return m_nCurrentCode; }

 protected:
  // The first free record, or a new zeroed one, appended to the queue; null when none can be had.
  tagEconomyCode* GetFreeItem();
  // Moves a queued record to the free records; a record not queued is ignored. True.
  bool RemoveItem(tagEconomyCode* item);
  // Shows a notice on the ticker line as its code says; 1 for code 0, else 0.
  unsigned StartEPlay(const char* text, enEconomyCode code);
  NEngine::TResult OnOpenMessageTip(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseMessageTip(const NEngine::CEventArgs& args);

 private:
  // The oldest notice is done: drop it and start the next one, or stop.
  void FinishNotice();
  void ShowTickerState(bool ticker);

  CMessageItem m_TickerLine;
  // Loaded only for its size, which the strip takes; never drawn.
  NEngine::CDxImage m_Background;
  NEngine::CButton m_OpenButton;
  NEngine::CButton m_CloseButton;
  NEngine::CDxContainer m_TickerFrame;
  CMessageTips m_Popup;
  float m_fLineExtent;
  int32_t m_nCurrentCode;
  CSafePtrArray<tagEconomyCode> m_FreeItems;
  CSafePtrArray<tagEconomyCode> m_Queue;
};
