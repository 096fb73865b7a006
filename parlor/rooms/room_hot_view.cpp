/*
 * Shows the hot rooms of one game as columns of CRoomHotItem, filled from the idler store. The
 * background image receives move, press and click events, and each handler turns the event's point
 * into view coordinates and hit-tests the columns. A press and a click over the same room start
 * that room's game module through the hall view. m_wShownKindID and m_wShownGameID record which
 * game filled the columns, and m_wPressedRoomID pairs each press with the click that follows it.
 */
#include "parlor/rooms/room_hot_view.h"

#include "engine/events/input_events.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/idler_store.h"

namespace {

// The event's point relative to the view, false for an event without one.
bool PointIn(const NEngine::CDxElement& view, const NEngine::CEventArgs& args, float* x, float* y) {
  // Events that carry no mouse point are ignored by every handler.
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse) return false;
  *x = mouse->m_fX - view.GetRealX();
  *y = mouse->m_fY - view.GetRealY();
  return true;
}

}  // namespace

// 0xFFFF means none. FillHotView refuses it, so RefreshHotView fills nothing until the show ids
// are set.
CRoomHotView::CRoomHotView()
    : m_wShownKindID(0xFFFF), m_wShownGameID(0xFFFF), m_wShowKindID(0xFFFF), m_wShowGameID(0xFFFF),
      m_wPressedRoomID(0xFFFF) {}

CRoomHotView::~CRoomHotView() { RemoveAllChild(); }

void CRoomHotView::InitRoomHotView() {
  for (int k = 0; k < kColumns; ++k) {
    AddChild(&m_Columns[k]);
    // The column lays out its rows and starts hidden; its position is kColumnPitch pixels times
    // its index.
    m_Columns[k].InitHotItem(kRowGap);
    m_Columns[k].ClearRows();
    m_Columns[k]._SetPos(SPoint(kColumnPitch * k, 0));
  }
  _SetVisiable(true);
  _SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_imgBack._SetEnableMouse(true);
  // The handlers are hooked on the background image, not on the columns, and find the row
  // themselves.
  m_imgBack.HookEvent(lobby_events::EVT_MOVE, NEngine::TCallBack(&CRoomHotView::OnMouseMove, this));
  m_imgBack.HookEvent(lobby_events::EVT_LDOWN, NEngine::TCallBack(&CRoomHotView::OnMouseDown, this));
  m_imgBack.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CRoomHotView::OnClick, this));
}

bool CRoomHotView::LayoutColumns(float x, float y) {
  for (int k = 0; k < kColumns; ++k) {
    m_Columns[k].ClearRows();
    m_Columns[k]._SetVisiable(false);
    m_Columns[k]._SetPos(SPoint(x + kColumnPitch * k, y));
  }
  return true;
}

void CRoomHotView::RefreshHotView(uint8_t screenMode) {
  _SetVisiable(true);
  SSize size(0, 0);
  // When both bits are set, bit 2's size wins; when neither is set, the size is 0 × 0.
  if (screenMode & 1) size = SSize(800, 500);
  if (screenMode & 2) size = SSize(800, 376);
  _SetSize(size);
  m_imgBack._SetSize(size);
  ClearColumns();
  FillHotView(m_wShowKindID, m_wShowGameID);
}

void CRoomHotView::ClearColumns() {
  for (CRoomHotItem& column : m_Columns) column.ClearRows();
}

bool CRoomHotView::FillHotView(uint16_t kindId, uint16_t gameId) {
  if (kindId == 0xFFFF || gameId == 0xFFFF) return false;
  tagRoomPair rooms[CIdlerStore::kMaxRoomPairs];
  const uint16_t count = g_GlobalUnit.m_IdlerStore.ListRooms(kindId, gameId, rooms);
  // Example: rooms 0–4 go into column 0 and rooms 5–9 into column 1. Rooms beyond kColumns × 5 are
  // left out.
  for (int i = 0; i < count && i < kColumns * CRoomHotItem::kRows; ++i) {
    const int k = i / CRoomHotItem::kRows;
    m_Columns[k]._SetVisiable(true);
    m_Columns[k].AddRow(rooms[i].wShowValue, static_cast<uint16_t>(k), rooms[i].wRoomID);
  }
  // Recorded even when no rooms were listed; OnClick looks rooms up by these ids.
  m_wShownKindID = kindId;
  m_wShownGameID = gameId;
  return true;
}

NEngine::TResult CRoomHotView::OnMouseMove(const NEngine::CEventArgs& args) {
  float x = 0, y = 0;
  if (!PointIn(*this, args, &x, &y)) return NEngine::TR_HANDLED;
  int16_t highlighted = -1;
  int hitColumn = -1;
  // Stops at the first column with a row under the pointer, which HitRow has just highlighted.
  for (int k = 0; k < kColumns && hitColumn < 0; ++k) {
    if (m_Columns[k].HitRow(x, y, &highlighted)) hitColumn = k;
  }
  // Only the row under the pointer stays highlighted.
  for (int k = 0; k < kColumns; ++k) {
    // Every other column loses its highlight; the hit column keeps it because HitRow set its
    // selection to highlighted.
    if (k != hitColumn || m_Columns[k].GetSelectedRow() != highlighted) {
      if (m_Columns[k].GetSelectedRow() >= 0) m_Columns[k].UnselectRow();
    }
  }
  return NEngine::TR_HANDLED;
}

bool CRoomHotView::RoomUnder(const NEngine::CEventArgs& args, uint16_t* roomId) {
  float x = 0, y = 0;
  if (!PointIn(*this, args, &x, &y)) return false;
  for (const CRoomHotItem& column : m_Columns) {
    if (column.RowAt(x, y, roomId)) return true;
  }
  return false;
}

NEngine::TResult CRoomHotView::OnMouseDown(const NEngine::CEventArgs& args) {
  uint16_t roomId = 0;
  // A press outside every row leaves the pressed id as it was, which is 0xFFFF after any click.
  if (RoomUnder(args, &roomId)) m_wPressedRoomID = roomId;
  return NEngine::TR_HANDLED;
}

NEngine::TResult CRoomHotView::OnClick(const NEngine::CEventArgs& args) {
  uint16_t roomId = 0;
  const bool found = RoomUnder(args, &roomId);
  const uint16_t pressed = m_wPressedRoomID;
  // Reset before the test, so each click uses up the press. A release over a different room, or a
  // click with no press before it, starts nothing.
  m_wPressedRoomID = 0xFFFF;
  if (found && roomId == pressed) {
    // Looked up under the shown game's ids. Nothing starts when the store has no such room or
    // there is no hall view.
    const tagGameRoom* room = g_GlobalUnit.m_IdlerStore.FindRoom(m_wShownKindID, m_wShownGameID, roomId);
    CHallViewItem* hall = CGlobalUnit::HallView();
    if (room && hall) hall->StartGameModule(room, hall);
  }
  return NEngine::TR_HANDLED;
}
