/*
 * Chooses the view to return to from the current view mode and switches the hall to it. If a game
 * room is open, the room is left instead.
 */
#include "parlor/views/title/go_back_view.h"

#include "parlor/app/global_unit.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/out_control.h"

unsigned char ViewLevelAbove(unsigned char viewMode) {
  if (viewMode == 4 || viewMode == 16) return 4;
  if (viewMode == 8 || viewMode == 32) return 8;
  return 0;
}

unsigned char ViewBehindList(unsigned char viewMode) {
  switch (viewMode) {
    case 4:
    case 8:
      return 2;
    case 16:
      return 4;
    case 32:
      return 8;
    default:
      return 0;
  }
}

namespace {

// From a game room, leaves the room and says so; the caller then moves no view.
bool LeaveOpenRoom() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  // Without the scheduler or an open room view there is nothing to leave.
  if (!attemper || !attemper->m_pRoomView) return false;
  attemper->ExitRoomView();
  return true;
}

void MoveView(unsigned char next) {
  CGlobalUnit& unit = g_GlobalUnit;
  if (unit.m_pOutControl) unit.m_pOutControl->ShowOutControl(2);
  // The old mode is left before the new one is entered. GoBackView from 16, for example, goes to
  // 4, while BannerBackView from 8 goes to 2.
  unit.ChangeViewMode(unit.m_cbViewMode, false);
  unit.ChangeViewMode(next, true);
}

}  // namespace

bool GoBackView() {
  if (!LeaveOpenRoom()) MoveView(ViewLevelAbove(g_GlobalUnit.m_cbViewMode));
  return false;
}

void BannerBackView() {
  if (!LeaveOpenRoom()) MoveView(ViewBehindList(g_GlobalUnit.m_cbViewMode));
}
