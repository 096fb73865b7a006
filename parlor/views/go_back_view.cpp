/*
 * Steps the lobby back one view. An open room view is left and nothing else happens. Otherwise the
 * out control gets 2, the current mode is switched off, and the mode ViewLevelAbove gives is
 * switched on, for example 4 for 16.
 */
#include "parlor/views/go_back_view.h"

#include "parlor/app/global_unit.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/out_control.h"

unsigned char ViewLevelAbove(unsigned char viewMode) {
  if (viewMode == 4 || viewMode == 16) return 4;
  if (viewMode == 8 || viewMode == 32) return 8;
  return 0;
}

bool GoBackView() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  if (attemper && attemper->m_pRoomView) {
    attemper->ExitRoomView();
    return false;
  }
  CGlobalUnit& unit = g_GlobalUnit;
  if (unit.m_pOutControl) unit.m_pOutControl->ShowOutControl(2);
  const unsigned char previous = unit.m_cbViewMode;
  unit.ChangeViewMode(previous, false);
  unit.ChangeViewMode(ViewLevelAbove(previous), true);
  return false;
}
