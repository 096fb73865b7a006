/*
 * Builds and tears down the hall view and answers the interface queries of its sinks. The
 * constructor zeroes the account record, gives the new dispatcher a pointer back to the hall and
 * sets the match-kind strip to list match kinds. The destructor closes both connections and the
 * channel, then releases the game views and the dispatcher, stops the local link, kills the
 * registration timers and drops the children. UpdateLevelText puts the login user's nickname,
 * rank, level and experience figures on screen and in the global unit.
 */
#include "parlor/hall/hall_view_item.h"

#include <cstdio>
#include <cstring>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/level_figures.h"
#include "parlor/rooms/attemper.h"
#include "parlor/views/strips/tool_item_view.h"

namespace {

// The match-kind strip's pictures are 114 x 144; the hall lists match kinds on it.
void ResetKindStrip(CMeteVision& strip) {
  strip.SetPictureSize(114.0f, 144.0f);
  strip.SetListMode(VisionEvent::KIND_MATCH);
}

}  // namespace

CHallViewItem::CHallViewItem()
    : NEngine::CDxContainer(),
      m_nTipsTargetY(0),
      m_nTipsCurrentY(0),
      m_nTipsAlpha(255),
      m_pAttemper(new CAttemper) {
  std::memset(m_cbAccountRecord, 0, sizeof m_cbAccountRecord);
  // The dispatcher reaches the hall through this pointer, so it is set before anything can use the
  // dispatcher.
  m_pAttemper->m_pHallView = this;
  ResetKindStrip(m_MeteVision);
}

CHallViewItem::~CHallViewItem() {
  // The connections and the channel are closed before the game views and the dispatcher are
  // released.
  m_HallSocket.CloseSocket();
  m_LoginSocket.CloseSocket();
  m_PipingSocket.PipeDestory("IPC_QV");
  ReleaseGameViews();
  delete m_pAttemper;
  m_pAttemper = nullptr;
  m_CycleEngine.StopListen();
  KillGameTimer(kTimerRegister1);
  KillGameTimer(kTimerRegister2);
  RemoveAllChild();
}

bool CHallViewItem::IsValid() { return true; }

bool CHallViewItem::Release() {
  // IsValid always answers true, so Release always deletes the hall; nothing may touch it
  // afterwards.
  if (IsValid()) delete this;
  return true;
}

void* CHallViewItem::QueryInterface(const GUID& id, DWORD version) {
  // An unaccepted version yields null for every id, before any id is compared.
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (SameInterfaceId(id, IID_IPipeSink)) return static_cast<IPipeSink*>(this);
  if (SameInterfaceId(id, IID_IIdlerToySink)) return static_cast<IIdlerToySink*>(this);
  if (SameInterfaceId(id, IID_ICircusToySink)) return static_cast<ICircusToySink*>(this);
  // IUnknownEx answers with the IPipeSink base, the same pointer as the IID_IPipeSink query.
  if (SameInterfaceId(id, IID_IUnknownEx)) return static_cast<IPipeSink*>(this);
  return nullptr;
}

void CHallViewItem::UpdateLevelText(const tagLoginUser& user) {
  m_txtNickName.SetText(user.szNickName);
  if (user.nLevel + 1 != -1) {
    // The rank shown is one above the level, e.g. level 4 shows rank 5.
    m_RankDatum.m_nRankValue = user.nLevel + 1;
    m_RankDatum.ShowRank();  // cleared, then the new rank
  }
  m_numLevel.ShowNumber(user.nLevel);
  int32_t into = 0, span = 0;
  // The figures go to the tool strip only when it exists, but always to the global unit.
  ComputeLevelFigures(user.nLevel, user.dTotalExper, &into, &span);
  if (g_GlobalUnit.m_pToolItemView) g_GlobalUnit.m_pToolItemView->SetExperience(into, span);
  g_GlobalUnit.m_nLevelInto = into;
  g_GlobalUnit.m_nLevelSpan = span;
  std::memset(m_cbAccountRecord, 0, sizeof m_cbAccountRecord);
}
