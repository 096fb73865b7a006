/*
 * Builds and draws the room's table grid. CreateTables reads the chair layout from the layout
 * file, makes one table control per table and lays out the visual slots. SetRoomInfo then places
 * the grid, hooks the mouse and starts the face-download service. Only one page of tables is drawn
 * through a fixed set of slots, m_wFirstShown being the table in slot 0, and the scroll bar moves
 * the page four tables at a time. A press and release on the same chair seats the player, and
 * faces downloaded on a worker are posted to the UI thread before they load.
 */
#include "parlor/rooms/tables/frame_table.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/events/input_events.h"
#include "engine/system/file.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/common/interface_id.h"
#include "parlor/app/global_unit.h"

namespace {

// The thrown texts of CreateTables, for the component that builds the tables to catch.
const char kLayoutMissing[] = "桌子资源丢失";
const char kTablesNotAllocated[] = "分配桌子空间出错";

// CFile::Open with the values the layout file is opened with: an existing file, every access
// right, read sharing, normal attributes.
constexpr DWORD kOpenExisting = 3, kAllAccess = 0x1F01FF, kShareRead = 1, kNormalFile = 128;

// Turns integer cell edges into the float rectangle the images are clipped to.
SRect Clip(int left, int top, int right, int bottom) {
  return SRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
               static_cast<float>(bottom));
}

// Adds the child only if it is not already one, so a slot can be laid out again without its images
// being added twice.
void AddOnce(NEngine::CDxContainer& parent, NEngine::CDxElement& child) {
  if (parent.GetChildIndex(&child) == NEngine::CDxContainer::kNoChild) parent.AddChild(&child);
}

}  // namespace

// The highlight starts hidden, and every table number is drawn in colour 0xFF000000.
CFrameTable::CFrameTable() : m_Layout(), m_RoomInfo() {
  m_imgHighlight._SetVisiable(false);
  m_imgHit._SetEnableMouse(true);
  _SetEnableMouse(true);
  for (tagTableVisual& visual : m_Visuals) visual.txtNumber.SetColor(0xFF000000);
}

// Destroying the tables also closes the face-download service.
CFrameTable::~CFrameTable() { DestroyTables(); }

// IUnknownEx answers with the IFrameTableSink base, the same pointer SetRoomInfo hands the face
// thread.
void* CFrameTable::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IFaceDownSink)) return static_cast<IFaceDownSink*>(this);
  if (IsEqualInterface(id, IID_IFrameTableSink) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<IFrameTableSink*>(this);
  }
  return nullptr;
}

// Opens <root>data\table.hdd, reads the four-byte header, seeks to the record for this chair
// count, reads it and decodes it into m_Layout. It returns false for a rejected chair count, an
// over-long path, a file that won't open, a failed read or seek, or a record that won't decode.
// Once opened, the file is closed on every path.
bool CFrameTable::ReadTableLayout(uint16_t chairs) {
  if (!table_layout::ChairCountAllowed(chairs)) return false;
  char path[MAX_PATH];
  const int length = std::snprintf(path, sizeof path, "%sdata\\table.hdd", g_GlobalUnit.GetRootPath());
  // snprintf returns the full length it wanted, so MAX_PATH or more means the path was cut and is
  // not used.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return false;
  NEngine::CFile file;
  if (!file.Open(path, kOpenExisting, kAllAccess, kShareRead, kNormalFile)) return false;
  uint16_t header[2];
  unsigned char record[table_layout::kRecordSize];
  // The && chain stops at the first failure, so a failed seek reads no record.
  const bool read = file.Read(header, sizeof header) &&
                    file.Seek(static_cast<LONG>(table_layout::RecordOffset(chairs))) &&
                    file.Read(record, sizeof record);
  file.CloseFile();
  return read && table_layout::DecodeRecord(record, chairs, &m_Layout);
}

// A layout file that fails and an allocation that fails are thrown as the text constants. Too many
// chairs returns false, and so does a room that gives no IRoomTable, which leaves the grid built
// but with every mouse handler returning early.
bool CFrameTable::CreateTables(uint16_t tableCount, uint16_t chairCount, IUnknownEx* room) {
  if (chairCount > tagTableLayout::kMaxChairs) return false;
  if (!ReadTableLayout(chairCount)) throw kLayoutMissing;
  std::snprintf(m_Layout.szReady, sizeof m_Layout.szReady, "QV\\table\\ready.png");
  std::snprintf(m_Layout.szBadge, sizeof m_Layout.szBadge, "QV\\table\\games.png");
  std::snprintf(m_Layout.szFigure, sizeof m_Layout.szFigure, "QV\\table\\player.png");
  std::snprintf(m_Layout.szChairKind, sizeof m_Layout.szChairKind, "QV\\table\\type.png");
  // The table picture follows the chair count; e.g. 4 chairs load QV\table\bak4.png.
  std::snprintf(m_Layout.szTable, sizeof m_Layout.szTable, "QV\\table\\bak%d.png", chairCount);
  m_wChairCount = chairCount;
  m_wTableCount = tableCount;
  // Under nothrow, new gives null on failure, which the next line throws; reset frees any earlier
  // array.
  m_pTables.reset(new (std::nothrow) CTableControl[tableCount]);
  if (!m_pTables) throw kTablesNotAllocated;
  for (uint16_t i = 0; i < tableCount; ++i) {
    m_pTables[i].InitTable(i, chairCount, this);
    // The chair-kind cell is chairCount - 3, so 3 chairs pick cell 0 and 4 pick cell 1. Only
    // tables below kVisuals get a slot, since LayoutTable ignores the rest.
    LayoutTable(i, static_cast<uint16_t>(chairCount - 3), m_RoomInfo.wPictureKind);
  }
  AddOnce(*this, m_imgHit);
  AddOnce(*this, m_ScrollBar);
  m_ScrollBar.ScrollCreate("QV\\scroll_1", SRect(767, 20, 16, 542), 2);
  m_ScrollBar.ScrollExtentPtr(this);
  // Runs while m_cbScreenMode holds the earlier mode, so a changed mode sends the page back to the
  // first table.
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
  // The mouse-up handler seats players through this IRoomTable; without it the grid ignores the
  // mouse.
  m_pRoomTable = room ? static_cast<IRoomTable*>(room->QueryInterface(IID_IRoomTable, kInterfaceVersion)) : nullptr;
  return m_pRoomTable != nullptr;
}

bool CFrameTable::SetRoomInfo(const tagRoomInfo* info) {
  if (!info) return false;
  // A game the store does not hold has no badge or name to show: the grid stays as it was.
  const tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(info->wKindID, info->wGameID);
  if (!game) return false;
  m_RoomInfo = *info;
  m_RoomInfo.wPictureKind = game->cbPictureKind;
  std::memcpy(m_RoomInfo.szGameName, game->szGameName, sizeof m_RoomInfo.szGameName);
  m_RoomInfo.szGameName[sizeof m_RoomInfo.szGameName - 1] = '\0';
  // The face-download service starts with this object as its sink and is given the root path.
  m_FaceThread.SetServiceSink(static_cast<IUnknownEx*>(static_cast<IFrameTableSink*>(this)));
  m_FaceThread.StartServiceA();
  m_FaceThread.ModifyFacePath("", g_GlobalUnit.GetRootPath());
  // The grid's mouse input comes only from the hit image, which is sized below to the room's area.
  m_imgHit.HookEvent(lobby_events::EVT_LUP, TCallBack(&CFrameTable::OnTableMouseUp, this));
  m_imgHit.HookEvent(lobby_events::EVT_MOVE, TCallBack(&CFrameTable::OnTableMouseMove, this));
  m_imgHit.HookEvent(lobby_events::EVT_LDOWN, TCallBack(&CFrameTable::OnTableMouseDown, this));
  m_imgHit._SetEnableMouse(true);
  m_imgHit._SetSize(SSize(m_RoomInfo.fWidth, m_RoomInfo.fHeight));
  _SetPos(SPoint(m_RoomInfo.fX, m_RoomInfo.fY));
  _SetSize(SSize(m_RoomInfo.fWidth, m_RoomInfo.fHeight));
  return true;
}

// Rows are the table count over four, rounded up: 10 tables give 3. Mode 1 shows 12 tables in 800
// × 520 and mode 2 shows 8 in 800 × 360. Any other mode is only recorded. A known mode that
// differs from the last one goes back to the first page, while the same mode again keeps the
// current page.
void CFrameTable::ApplyScreenMode(uint8_t screenMode) {
  const float rows = static_cast<float>(m_wTableCount / 4 + (m_wTableCount % 4 != 0 ? 1 : 0));
  const bool known = screenMode == 1 || screenMode == 2;
  if (screenMode == 1) {
    m_cbPageSize = 12;
    m_imgHit._SetSize(SSize(800, 520));
    _SetPos(SPoint(kGridX, g_GlobalUnit.m_Config.psrb_y));
    m_ScrollBar.ScrollMofidy(767, 20, 16, 494);
    m_ScrollBar.ScrollExcursion(rows, 1, 3);
  } else if (screenMode == 2) {
    m_cbPageSize = 8;
    m_imgHit._SetSize(SSize(800, 360));
    _SetPos(SPoint(kGridX, g_GlobalUnit.m_Config.psrs_y));
    m_ScrollBar.ScrollMofidy(767, 20, 16, 360);
    m_ScrollBar.ScrollExcursion(rows, 1, 2);
  }
  if (known && screenMode != m_cbScreenMode) {
    m_wFirstShown = 0;
    RefreshPage(0);
    m_ScrollBar.ScrollSituation(rows, rows);
  }
  m_cbScreenMode = screenMode;
}

// A slot's top-left: column place % kColumns and row place / kColumns, scaled by the layout's cell
// size from its origin.
SPoint CFrameTable::CellOrigin(int place) const {
  const int column = place % kColumns, row = place / kColumns;
  return SPoint(static_cast<float>(m_Layout.nOriginX + m_Layout.wCellWidth * column),
                static_cast<float>(m_Layout.nOriginY + m_Layout.wCellHeight * row));
}

// Lays out slot index: adds its images once and places each chair's ready mark and figure at the
// layout's offsets from the cell. The table picture is clipped to its right half (empty table),
// the chair-kind and badge strips to cells chairKind and pictureKind, and the badge starts hidden.
// A slot at or past kVisuals or the table count is ignored.
void CFrameTable::LayoutTable(uint16_t index, uint16_t chairKind, uint16_t pictureKind) {
  if (index >= kVisuals || index >= m_wTableCount) return;
  tagTableVisual& visual = m_Visuals[index];
  const SPoint cell = CellOrigin(index);
  AddOnce(*this, visual.imgTable);
  AddOnce(*this, visual.imgChairKind);
  AddOnce(*this, visual.imgBadge);
  AddOnce(*this, visual.txtNumber);
  for (uint16_t c = 0; c < m_wChairCount; ++c) {
    visual.imgReady[c]._SetVisiable(false);
    visual.imgFigure[c]._SetVisiable(false);
    AddOnce(*this, visual.imgReady[c]);
    AddOnce(*this, visual.imgFigure[c]);
  }
  visual.imgTable._SetPos(cell);
  visual.imgBadge.Load("%s", m_Layout.szBadge);
  visual.imgChairKind.Load("%s", m_Layout.szChairKind);
  visual.imgTable.Load("%s", m_Layout.szTable);
  for (uint16_t c = 0; c < m_wChairCount; ++c) {
    visual.imgReady[c]._SetPos(SPoint(cell.x + m_Layout.ptReady[c].x, cell.y + m_Layout.ptReady[c].y));
    visual.imgReady[c].Load("%s", m_Layout.szReady);
    visual.imgFigure[c]._SetPos(SPoint(cell.x + m_Layout.rcChairs[c].left, cell.y + m_Layout.rcChairs[c].top));
    visual.imgFigure[c].Load("%s", m_Layout.szFigure);
  }
  visual.wTableIndex = index;
  visual.txtNumber._SetPos(SPoint(cell.x + m_Layout.nNumberX, cell.y + m_Layout.nNumberY));
  visual.txtNumber._SetSize(SSize(60, 16));
  // Tables are numbered from 1: index 0 shows -1-.
  visual.txtNumber.SetTextFmt("-%d-", index + 1);
  visual.imgChairKind._SetPos(SPoint(cell.x + 65, cell.y + 74));
  visual.imgBadge._SetPos(SPoint(cell.x + 68, cell.y + 70));
  visual.imgTable.SetCliperRect(Clip(kTableHalf, 0, 2 * kTableHalf, kTableHalf));
  visual.imgChairKind.SetCliperRect(Clip(kChairKindCell * chairKind, 0, kChairKindCell * chairKind + kChairKindCell,
                                         kChairKindHeight));
  visual.imgBadge.SetCliperRect(Clip(kBadgeCell * pictureKind, 0, kBadgeCell * pictureKind + kBadgeCell, kBadgeHeight));
  visual.imgTable._SetVisiable(true);
  visual.imgChairKind._SetVisiable(true);
  visual.imgBadge._SetVisiable(false);
}

// Hides every image of the slot, for all kMaxChairs chairs and not only the current chair count.
void CFrameTable::ClearTableVisual(int place) {
  tagTableVisual& visual = m_Visuals[place];
  visual.txtNumber._SetVisiable(false);
  visual.imgBadge._SetVisiable(false);
  visual.imgChairKind._SetVisiable(false);
  visual.imgTable._SetVisiable(false);
  for (int c = 0; c < tagTableLayout::kMaxChairs; ++c) {
    visual.imgReady[c]._SetVisiable(false);
    visual.imgFigure[c]._SetVisiable(false);
  }
}

// Redraws up to one page from table first, each table's frame and then each chair, and hides the
// slots past the last drawn; e.g. 10 tables, page 8 and first 8 draw 2 tables and clear slots 2
// onward. UpdateTable places tables by m_wFirstShown, so callers set it to first beforehand. False
// when first is past the last table.
bool CFrameTable::RefreshPage(uint16_t first) {
  if (first >= m_wTableCount) return false;
  const int left = m_wTableCount - first;
  const int shown = left < m_cbPageSize ? left : m_cbPageSize;
  for (int t = first; t < first + shown; ++t) {
    UpdateTable(static_cast<uint16_t>(t), kNoChair);
    for (uint16_t c = 0; c < m_wChairCount; ++c) UpdateTable(static_cast<uint16_t>(t), c);
  }
  for (int place = shown; place < kVisuals; ++place) ClearTableVisual(place);
  return true;
}

// Redraws one table's slot if the table is on the shown page: kNoChair redraws the table itself
// (picture half, number, badge), any other value one chair by its user's status. False for a table
// off the page or unknown, a table with no flags, or a chair past the chair count.
bool CFrameTable::UpdateTable(uint16_t table, uint16_t chair) {
  if (table < m_wFirstShown || table >= m_wTableCount || table >= m_wFirstShown + m_cbPageSize) return false;
  const int place = table - m_wFirstShown;
  if (place >= kVisuals || !TableKnown(table)) return false;
  tagTableVisual& visual = m_Visuals[place];
  CTableControl& control = m_pTables[table];
  if (chair == kNoChair) {
    visual.txtNumber._SetVisiable(true);
    visual.imgTable._SetVisiable(true);
    visual.imgChairKind._SetVisiable(true);
    // The left half of the picture shows an occupied table, the right half an empty one.
    visual.imgTable.SetCliperRect(control.IsTableEmpty() ? Clip(kTableHalf, 0, 2 * kTableHalf, kTableHalf)
                                                         : Clip(0, 0, kTableHalf, kTableHalf));
    if (visual.wTableIndex != table) {
      visual.wTableIndex = table;
      visual.txtNumber.SetTextFmt("-%d-", table + 1);
    }
    const uint8_t* flags = control.GetTableFlags();
    if (!flags) return false;
    // The badge shows when either of the table's first two flags is 1.
    visual.imgBadge._SetVisiable(flags[0] == 1 || flags[1] == 1);
    return true;
  }
  if (chair >= m_wChairCount) return false;
  IUserStatus* user = control.GetChairUser(chair);
  // An empty chair counts as status 1, which hides both images; status 2 shows the figure and
  // leaves the ready mark as it was.
  const uint8_t status = user ? user->GetUserStatus() : 1;
  NEngine::CDxImage& figure = visual.imgFigure[chair];
  NEngine::CDxImage& ready = visual.imgReady[chair];
  if (user) {
    const int order = user->GetUserOrder();
    // The figure strip is clipped to the cell of the user's order: order 2 shows x from 2
    // kFigureCell to 3 kFigureCell.
    figure.SetCliperRect(Clip(kFigureCell * order, 0, kFigureCell * order + kFigureCell, kFigureCell));
  }
  switch (status) {
    case 1:
      figure._SetVisiable(false);
      ready._SetVisiable(false);
      break;
    case 2:
      figure._SetVisiable(true);
      break;
    case CTableControl::kStatusReady:
      figure._SetVisiable(true);
      ready._SetVisiable(true);
      break;
    case CTableControl::kStatusPlaying:
      figure._SetVisiable(true);
      ready._SetVisiable(false);
      break;
    default:
      break;
  }
  return true;
}

// Moves the first shown table four per step, one grid row. The move is taken only onto a row start
// inside the tables that leaves at least the counted rows on the page: 2 in mode 2 or for a count
// not a multiple of four, else 3. E.g. 20 tables in mode 1 allow 0, 4 or 8, since 8 + 12 = 20. A
// step below zero wraps to a large value and fails the first test.
bool CFrameTable::OnScrollEnlarge(int steps, unsigned char) {
  if (steps == 0) return true;
  const uint16_t candidate = steps > 0 ? static_cast<uint16_t>(m_wFirstShown + 4 * steps)
                                       : static_cast<uint16_t>(m_wFirstShown - 4 * -steps);
  const int rows = (m_cbScreenMode == 2 || m_wTableCount % 4 != 0) ? 2 : 3;
  if (candidate < m_wTableCount && candidate != m_wFirstShown && candidate % 4 == 0 &&
      candidate <= m_wTableCount - 4 * rows) {
    m_wFirstShown = candidate;
    RefreshPage(candidate);
  }
  return true;
}

// Only mouse events carry a point; any other argument gives false, and the handlers then do
// nothing.
bool CFrameTable::MousePoint(const NEngine::CEventArgs& args, SPoint* out) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse) return false;
  *out = SPoint(mouse->m_fX, mouse->m_fY);
  return true;
}

// The point, relative to the grid and the layout origin, is divided by the cell size into column
// and row, and the slot is column + 4 × row. E.g. 180 × 150 cells and offset (400, 200) give
// column 2, row 1, slot 6. The cell's offset is kept for HitChair, so HitChair must follow
// HitTable for the same point. A point at or before the origin, past column 3 or past the page
// gives kNoTable.
uint16_t CFrameTable::HitTable(const SPoint& point) {
  // A layout with a zero cell size hits nothing, which also keeps the divisions below from
  // dividing by zero.
  if (m_Layout.wCellWidth == 0 || m_Layout.wCellHeight == 0) return kNoTable;
  const int ex = static_cast<int>(point.x - kGridX) - m_Layout.nOriginX;
  const int ey = static_cast<int>(point.y - GridY()) - m_Layout.nOriginY;
  if (ex <= 0 || ey <= 0) return kNoTable;
  const int column = ex / m_Layout.wCellWidth, row = ey / m_Layout.wCellHeight;
  if (column > 3 || column + 4 * row >= m_cbPageSize) return kNoTable;
  m_wPressedOffsetX = static_cast<uint16_t>(m_Layout.wCellWidth * column);
  m_wPressedOffsetY = static_cast<uint16_t>(m_Layout.wCellHeight * row);
  return static_cast<uint16_t>(column + 4 * row);
}

// Tests the point, relative to the cell HitTable last hit, against each chair rectangle in order,
// and the first that contains it wins; left and top edges count as inside, right and bottom as
// outside.
uint16_t CFrameTable::HitChair(const SPoint& point) {
  const int px = static_cast<int>(point.x - kGridX) - (m_wPressedOffsetX + m_Layout.nOriginX);
  const int py = static_cast<int>(point.y - GridY()) - (m_wPressedOffsetY + m_Layout.nOriginY);
  for (uint16_t c = 0; c < m_wChairCount && c < tagTableLayout::kMaxChairs; ++c) {
    const RECT& r = m_Layout.rcChairs[c];
    if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return c;
  }
  return kNoChair;
}

// Puts the highlight 4 pixels up and left of the chair under the pointer, in grid coordinates, and
// hides it when no chair of an existing table is there.
NEngine::TResult CFrameTable::OnTableMouseMove(const NEngine::CEventArgs& args) {
  SPoint point;
  if (!MousePoint(args, &point) || !m_pRoomTable) return NEngine::TR_HANDLED;
  const uint16_t place = HitTable(point);
  const uint16_t chair = place < kVisuals && m_wFirstShown + place < m_wTableCount ? HitChair(point) : kNoChair;
  if (chair != kNoChair) {
    const RECT& r = m_Layout.rcChairs[chair];
    m_imgHighlight._SetPos(SPoint(static_cast<float>(m_Layout.nOriginX + m_Layout.wCellWidth * (place % 4) + r.left - 4),
                                  static_cast<float>(m_Layout.nOriginY + m_Layout.wCellHeight * (place / 4) + r.top - 4)));
    m_imgHighlight._SetVisiable(true);
  } else if (m_imgHighlight._GetVisiable()) {
    m_imgHighlight._SetVisiable(false);
  }
  return NEngine::TR_HANDLED;
}

// Each press first clears the pressed cell and chair, so a press off every chair cannot complete a
// later release. The scroll bar goes to the UI root with false before any hit test.
NEngine::TResult CFrameTable::OnTableMouseDown(const NEngine::CEventArgs& args) {
  m_wPressedCell = kNoTable;
  m_wPressedChair = kNoChair;
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->PermuteScroll(&m_ScrollBar, false);
  SPoint point;
  if (!MousePoint(args, &point) || !m_pRoomTable) return NEngine::TR_HANDLED;
  const uint16_t place = HitTable(point);
  if (place == kNoTable) return NEngine::TR_HANDLED;
  const uint16_t chair = HitChair(point);
  if (chair < m_wChairCount && m_wFirstShown + place < m_wTableCount) {
    m_wPressedCell = place;
    m_wPressedChair = chair;
  }
  return NEngine::TR_HANDLED;
}

// Seats only when the release hits the same slot and chair as the press, asking for table
// m_wFirstShown + slot; the pressed state is then cleared, so one press seats once.
NEngine::TResult CFrameTable::OnTableMouseUp(const NEngine::CEventArgs& args) {
  SPoint point;
  if (!MousePoint(args, &point) || !m_pRoomTable) return NEngine::TR_HANDLED;
  if (HitTable(point) != m_wPressedCell || m_wPressedCell == kNoTable) return NEngine::TR_HANDLED;
  const uint16_t chair = HitChair(point);
  if (chair != m_wPressedChair || chair >= m_wChairCount) return NEngine::TR_HANDLED;
  m_pRoomTable->SitDown(static_cast<uint16_t>(m_wFirstShown + m_wPressedCell), m_wPressedChair);
  m_wPressedCell = kNoTable;
  m_wPressedChair = kNoChair;
  return NEngine::TR_HANDLED;
}

bool CFrameTable::OnFaceDownload(unsigned short table, unsigned short chair, const char* localPath) {
  if (!localPath || !localPath[0]) return false;
  // The worker must not touch the grid: the seat is checked and the picture loaded on the UI
  // thread, with a copy of the path.
  std::string path(localPath);
  // The lambda holds its own std::string, so the path outlives the worker's buffer; the result of
  // posting is returned.
  return m_UiPost.Post([this, table, chair, path] { ApplyFaceDownload(table, chair, path.c_str()); });
}

// Runs on the UI thread and does nothing when the chair has no user by then. A table on the shown
// page gets the picture in the chair's figure; any other table loads it into the spare image.
bool CFrameTable::ApplyFaceDownload(uint16_t table, uint16_t chair, const char* localPath) {
  if (!TableKnown(table) || chair >= m_wChairCount || !localPath || !localPath[0]) return false;
  if (!GetChairUser(table, chair)) return false;
  if (table >= m_wFirstShown && table < m_wFirstShown + m_cbPageSize && table - m_wFirstShown < kVisuals) {
    m_Visuals[table - m_wFirstShown].imgFigure[chair].LoadResource(localPath);
  } else {
    m_imgSpare.LoadResource(localPath);
  }
  return true;
}

// Step 1 shows the grid and redraws the current page; step 2 hides it and hands the scroll bar to
// the UI root with true; other steps do nothing.
void CFrameTable::ChangeViewMode(uint8_t step) {
  if (step == 1) {
    _SetVisiable(true);
    RefreshPage(m_wFirstShown);
  } else if (step == 2) {
    _SetVisiable(false);
    if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->PermuteScroll(&m_ScrollBar, true);
  }
}

// Frees the table controls and closes the face service, with both counts set to zero.
bool CFrameTable::DestroyTables() {
  m_wChairCount = 0;
  m_wTableCount = 0;
  m_pTables.reset();
  m_FaceThread.CloseService();
  return true;
}

// Each accessor below checks the table with TableKnown before touching the array; an unknown table
// gives false, null, 0 or no change.
bool CFrameTable::IsTablePlaying(uint16_t table) { return TableKnown(table) && m_pTables[table].IsPlaying(); }

const uint8_t* CFrameTable::GetTableFlags(uint16_t table) {
  return TableKnown(table) ? m_pTables[table].GetTableFlags() : nullptr;
}

IUserStatus* CFrameTable::GetChairUser(uint16_t table, uint16_t chair) {
  return TableKnown(table) ? m_pTables[table].GetChairUser(chair) : nullptr;
}

// The free count is returned and also written to out when out is given; the control is called with
// a null out.
uint16_t CFrameTable::CountFreeChairs(uint16_t table, uint16_t* out) {
  if (!TableKnown(table)) return 0;
  const uint16_t free = m_pTables[table].CountFreeChairs(nullptr);
  if (out) *out = free;
  return free;
}

void CFrameTable::SetTablePlaying(uint16_t table, bool playing) {
  if (TableKnown(table)) m_pTables[table].SetPlaying(playing);
}

bool CFrameTable::SetChairUser(uint16_t table, uint16_t chair, IUserStatus* user) {
  return TableKnown(table) && m_pTables[table].SetChairUser(chair, user);
}

bool CFrameTable::IsChairFree(uint16_t table, uint16_t chair) {
  return TableKnown(table) && m_pTables[table].GetChairUser(chair) == nullptr;
}
