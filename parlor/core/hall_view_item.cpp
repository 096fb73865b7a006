/*
 * Builds and tears down the hall's start-up parts. The constructor gives the new dispatcher its
 * back-pointer to the hall. InitHallView places the name and level texts, puts the exit strip on
 * the root's top level, then sizes the hall and the global views for the screen mode.
 * UpdateLevelText later fills those texts from the login record.
 */
#include "parlor/core/hall_view_item.h"

#include <cstdio>
#include <cstring>

#include "engine/core/ui_root.h"
#include "parlor/core/attemper.h"
#include "parlor/core/global_unit.h"
#include "parlor/core/level_figures.h"
#include "parlor/views/tool_item_view.h"
#include "parlor/views/view_support.h"

CHallViewItem::CHallViewItem() : m_pAttemper(new CAttemper) {
  std::memset(m_cbAccountRecord, 0, sizeof m_cbAccountRecord);
  m_pAttemper->m_pHallView = this;
}

CHallViewItem::~CHallViewItem() {
  m_HallSocket.CloseSocket();
  m_LoginSocket.CloseSocket();
  m_PipingSocket.PipeDestory("IPC_QV");
  ReleaseGameViews();
  RemoveAllChild();
  delete m_pAttemper;
}

bool CHallViewItem::InitHallView(uint8_t screenMode) {
  lobby_view::AddSongText(*this, m_txtNickName, SPoint(20, 80), 0xFFFFFFFF);
  lobby_view::AddSongText(*this, m_txtLevel, SPoint(20, 100), 0xFFFFFFFF);
  m_ExitExtend.InitExitExtend();
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->AddPeakLevel(&m_ExitExtend);
  InitGameViews();
  ApplyScreenMode(screenMode);
  // The global views are laid out for the mode the hall is built for.
  g_GlobalUnit.ApplyScreenMode();
  return true;
}

void CHallViewItem::ApplyScreenMode(uint8_t screenMode) {
  // Mode 2 gives 1024 by 546; every other mode, 1 included, gives 1024 by 738.
  _SetSize(SSize(1024, screenMode == 2 ? 546 : 738));
}

void CHallViewItem::ChangeViewMode(uint8_t mode, uint8_t step) {
  m_cbLastMode = mode;
  m_cbLastStep = step;
}

void CHallViewItem::UpdateLevelText(const tagLoginUser& user) {
  m_txtNickName.SetText(user.szNickName);
  char level[16];
  std::snprintf(level, sizeof level, "%d", user.nLevel);
  m_txtLevel.SetText(level);
  int32_t into = 0, span = 0;
  // into and span come back as the experience figures; the global copies are set even when no tool
  // strip exists.
  ComputeLevelFigures(user.nLevel, user.dTotalExper, &into, &span);
  if (g_GlobalUnit.m_pToolItemView) g_GlobalUnit.m_pToolItemView->SetExperience(into, span);
  g_GlobalUnit.m_nLevelInto = into;
  g_GlobalUnit.m_nLevelSpan = span;
  std::memset(m_cbAccountRecord, 0, sizeof m_cbAccountRecord);
}
