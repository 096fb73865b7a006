/*
 * Draws one column of up to five room rows. Each row is a picture clipped to one frame of the row
 * image, plus two number panels drawn from a digit strip. AddRow fills the rows top to bottom,
 * RowUnder maps a point to a filled row, HitRow and UnselectRow highlight a row by moving its clip
 * window to another frame, and ClearRows empties the column. InitHotItem must run before the other
 * methods.
 */
#include "parlor/rooms/room_hot_item.h"

#include <cstring>

namespace {

const char kRowPicture[] = "QV\\server\\flag\\button.png";
const char kDigitStrip[] = "QV\\server\\flag\\number.png";

}  // namespace

CRoomHotItem::CRoomHotItem() : m_nSelected(-1), m_wRowGap(0), m_wRowCount(0), m_wRoomID() {}

CRoomHotItem::~CRoomHotItem() {
  // The rows' widgets are members: they leave the column before they are destroyed.
  RemoveAllChild();
}

void CRoomHotItem::InitHotItem(float gap) {
  // Example: a gap of 10 gives a pitch of 55, so rows start at y 0, 55, 110, 165 and 220, and the
  // column is 5 × 55 − 10 = 265 high.
  const float pitch = gap + kRowHeight;
  for (int i = 0; i < kRows; ++i) {
    AddChild(&m_imgRow[i]);
    m_RoomNumber[i].Initialize(this, kDigitStrip, true);
    m_Figure[i].Initialize(this, kDigitStrip);
    m_imgRow[i]._SetVisiable(false);
    m_imgRow[i].LoadResource(kRowPicture);
    // The normal frame is the picture's left 209 pixels; the highlight frame starts at 418.
    m_imgRow[i].SetCliperRect(SRect(0, 0, kRowWidth, kRowHeight));
    m_RoomNumber[i].SetPosition(16, i * pitch + 9);
    m_Figure[i].SetPosition(70, i * pitch + 9);
    m_imgRow[i]._SetPos(SPoint(0, i * pitch));
    ShowRow(i, false);
  }
  // Kept as an integer, so a gap of 10.5 is stored as 10; RowPitch and RowUnder use the stored
  // value.
  m_wRowGap = static_cast<uint16_t>(static_cast<int>(gap));
  _SetVisiable(false);
  _SetEnableMouse(false);
  _SetSize(SSize(kRowWidth, kRows * pitch - gap));
}

void CRoomHotItem::ShowRow(int row, bool show) {
  m_imgRow[row]._SetVisiable(show);
  m_RoomNumber[row].SerialPanel(show);
  m_Figure[row].SerialPanel(show);
}

bool CRoomHotItem::AddRow(uint16_t figure, uint16_t, uint16_t roomId) {
  // A count above 4 means all five rows are taken.
  if (m_wRowCount > kRows - 1 || figure == 0xFFFF || roomId == 0xFFFF) return false;
  const int row = m_wRowCount;
  // When either number cannot be shown, the count does not grow and the row is left as it was.
  if (!m_RoomNumber[row].SetNumeral(roomId) || !m_Figure[row].SetNumeral(figure)) return false;
  m_wRoomID[row] = roomId;
  m_RoomNumber[row].SerialPanel(true);
  m_Figure[row].SerialPanel(true);
  m_imgRow[row]._SetVisiable(true);
  ++m_wRowCount;
  return true;
}

int CRoomHotItem::RowUnder(float x, float y) const {
  if (!_GetVisiable()) return -1;
  const int dx = static_cast<int>(x - _GetX());
  const int dy = static_cast<int>(y - _GetY());
  // Compared unsigned, so a point left of the column misses too.
  if (static_cast<unsigned>(dx) > static_cast<unsigned>(kRowWidth) || m_wRowCount == 0) return -1;
  const int pitch = static_cast<int>(m_wRowGap + kRowHeight);
  for (int i = 0; i < m_wRowCount; ++i) {
    // Row i covers dy from i × pitch to i × pitch + 45, both ends included; with a gap of 10, dy
    // 50 falls in the gap and hits no row.
    if (i * pitch <= dy && dy <= i * pitch + static_cast<int>(kRowHeight)) return i;
  }
  return -1;
}

bool CRoomHotItem::HitRow(float x, float y, int16_t* row) {
  const int hit = RowUnder(x, y);
  if (hit < 0) return false;
  m_nSelected = static_cast<int16_t>(hit);
  // The clip window moves right by 418, from x 418 to 627, to show the highlight frame.
  m_imgRow[hit].SetCliperRect(SRect(kHighlightLeft, 0, kHighlightLeft + kRowWidth, kRowHeight));
  if (row) *row = m_nSelected;
  return true;
}

bool CRoomHotItem::RowAt(float x, float y, uint16_t* roomId) const {
  const int hit = RowUnder(x, y);
  if (hit < 0) return false;
  if (roomId) *roomId = m_wRoomID[hit];
  return true;
}

void CRoomHotItem::UnselectRow() {
  // The bounds check keeps a stale selection from being used as an index.
  if (m_nSelected >= 0 && m_nSelected < m_wRowCount) {
    m_imgRow[m_nSelected].SetCliperRect(SRect(0, 0, kRowWidth, kRowHeight));
  }
  m_nSelected = -1;
}

void CRoomHotItem::ClearRows() {
  UnselectRow();
  for (int i = 0; i < kRows; ++i) ShowRow(i, false);
  m_wRowCount = 0;
  m_nSelected = -1;
  std::memset(m_wRoomID, 0, sizeof m_wRoomID);
}
