// The guard every hall server message passes on its way to its handler: a failure thrown while
// the handler reads or acts ends that message with the handler's error box, never the lobby.
#pragma once

#include <cstdint>

#include "engine/events/slot.h"
#include "engine/net/expand_socket.h"

class CHallViewItem;

// How a failure of one handler is shown.
enum class HallGuard : int32_t {
  kRuntime = -1,  // the error's own text in a system box captioned "错误"
};

struct tagHallMessageEntry {
  const char* pszName;
  NEngine::TResult (CHallViewItem::*pfnHandler)(const NEngine::SocketEvent&);
  int32_t nBox;  // the number of the "Error:#" box, or a HallGuard
};

// Every reply of the hall server that the match, figure, notice, item, mail, exchange and
// registration handlers take, with its box.
const tagHallMessageEntry* HallMessageTable(size_t* count);

// Shows the box of a failed handler: "    网络数据错误，请重新登录错误编号（Error:#<box>）" under "错误",
// or for kRuntime the failure's own text.
void ShowHallGuardBox(int32_t box, const char* what);

// The callback of one hall message: the handler behind the guard.
class CHallGuardSlot : public NEngine::CSlotFunctorBase {
 public:
  CHallGuardSlot(CHallViewItem* hall, const tagHallMessageEntry& entry) : m_pHall(hall), m_Entry(entry) {}

  NEngine::TResult Invoke(const NEngine::CEventArgs& args) const override;
  NEngine::CSlotFunctorBase* Clone() const override { return new CHallGuardSlot(m_pHall, m_Entry); }
  void* GetTarget() const override { return m_pHall; }
  bool IsEqual(const NEngine::CSlotFunctorBase& other) const override;

 private:
  CHallViewItem* m_pHall;
  tagHallMessageEntry m_Entry;
};
