/*
 * Runs a pet and prop shop dialog: InitQVMarket builds the children and hooks their events, the
 * host adds pet records (copied) and prop records (adopted), and UpdateScene fills up to
 * kCellCount cells from the current kind's first shown record. Per-kind first indices
 * (m_wFirstPet, m_wFirstProp) drive paging, and m_wCurrentKind decides which list the pager and
 * ShowQVMarket use. Mouse handlers on the goods area map points to cells through ExamineItem,
 * track the hovered cell and open the buy box. OnMerchEvent then checks the chosen cell's price
 * against the player's money. InitQVMarket must run before the shop is shown, since it stores the
 * sinks the handlers read.
 */
#include "expand/market_dlg.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/item_descriptions.h"
#include "expand/picture_loading.h"

namespace {

// Colour of the page-number text.
const DWORD kPageColour = 0xFF0C2B47u;  // (255, 12, 43, 71)
// A prop the item table does not describe still shows a name and a price.
const char kUnknownPropName[] = "爱爱爱";
// Price used when the item table has no record for a prop's item id.
constexpr int32_t kUnknownPropPrice = 2000;
// Icon index used when the item table has no record for a prop's item id.
constexpr uint16_t kUnknownPropIcon = 1;
// Sentinel id: records or lookups with this value get no icon or no match.
constexpr uint16_t kNone = 0xFFFF;

// Preloads the picture before the button is built from it, split horizontally into the given
// number of cells, then places the button.
void InitButton(NEngine::CButton& button, const char* picture, unsigned long cells, const SPoint& at) {
  PreloadPicture(picture);
  button.Init(picture, cells, NEngine::BTN_RES_HORIZONTAL);
  button._SetPos(at);
}

}  // namespace

// No cell is hovered at first, and both lists start at their first record with the pet kind
// current.
CMarketDlg::CMarketDlg()
    : m_wFirstPet(0),
      m_wFirstProp(0),
      m_wCurrentKind(KIND_PET),
      m_cbHovered(kNoCell),
      m_cbCellsInUse(0),
      m_cbChosen(0),
      m_pGlobalSink(nullptr),
      m_pParcelSink(nullptr) {}

// Records are freed before the children are detached; the elements themselves are members and are
// not freed here.
CMarketDlg::~CMarketDlg() {
  FreeRecords();
  RemoveAllChild();
}

// Pet and prop records go back to CSimpleMemoryManager, so each must have come from its Malloc.
// The item table is emptied through FreeItemTable.
void CMarketDlg::FreeRecords() {
  for (int i = 0; i < m_PetList.GetSize(); ++i) CSimpleMemoryManager::Free(m_PetList[i]);
  m_PetList.RemoveAll();
  FreeItemTable(m_mapItemTable);
  for (tagPropOption* prop : m_vecProps) CSimpleMemoryManager::Free(prop);
  m_vecProps.clear();
}

// Cells are bound to the shop with their index before the goods area and buy box are added.
bool CMarketDlg::InitQVMarket(IGlobalSink* sink, IParcelSink* parcel) {
  if (!sink || !parcel) return false;
  NEngine::CDxElement* children[] = {&m_imgBack,    &m_txtPage,    &m_btnCornerClose, &m_btnPetTab,
                                     &m_btnClose,   &m_btnPropTab, &m_btnPrevious,    &m_btnNext};
  for (NEngine::CDxElement* child : children) AddChild(child);
  for (int i = 0; i < kCellCount; ++i) m_Cells[i].Init(*this, i);
  AddChild(&m_imgGoodsArea);
  AddChild(&m_BuyBox);
  m_BuyBox.InitTradeDlg();

  // The sinks are stored before any handler can run, because OnMouseLeave and OnMerchEvent read
  // m_pGlobalSink.
  m_pGlobalSink = sink;
  m_pParcelSink = parcel;
  LoadConfige(sink->GetRootPath());

  LoadPictureInto(m_imgBack, "QV\\module\\bizbk.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  InitButton(m_btnPetTab, "QV\\module\\pet.png", 4, SPoint(10, 32));
  InitButton(m_btnPropTab, "QV\\module\\game.png", 4, SPoint(57, 32));
  InitButton(m_btnClose, "QV\\module\\close.png", 4, SPoint(430, 308));
  InitButton(m_btnCornerClose, "QV\\module\\closeoff.png", 3, SPoint(461, 4));
  InitButton(m_btnPrevious, "QV\\module\\pre.png", 4, SPoint(191, 311));
  InitButton(m_btnNext, "QV\\module\\next.png", 4, SPoint(251, 311));
  m_txtPage._SetPos(SPoint(228, 312));
  m_txtPage._SetSize(SSize(30, 14));
  m_txtPage.SetColor(kPageColour);
  m_txtPage.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtPage.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_txtPage.SetFont(13, 0, 700, 0, 0, 0, "微软雅黑");
  m_txtPage.SetText("1");
  m_imgGoodsArea._SetSize(SSize(465, 240));
  m_imgGoodsArea._SetPos(SPoint(13, 61));
  m_imgGoodsArea._SetEnableMouse(true);

  // The goods area gets the release, move and leave events; the mouse is enabled on it above so
  // these reach it.
  m_imgGoodsArea.HookEvent(NEngine::EVT_LUP, NEngine::TCallBack(&CMarketDlg::OnMouseClick, this));
  m_imgGoodsArea.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CMarketDlg::OnMouseMove, this));
  m_imgGoodsArea.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CMarketDlg::OnMouseLeave, this));
  m_btnPetTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnStreetPet, this));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnBizclose, this));
  m_btnCornerClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnBizclose, this));
  m_btnPropTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnProperty, this));
  m_btnPrevious.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnPrevious, this));
  m_btnNext.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnNextbest, this));
  m_BuyBox.GetConfirm().HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMarketDlg::OnMerchEvent, this));

  // Paging stays off until UpdateScene decides from the record counts. The pet tab is off because
  // pets are the starting kind.
  m_btnPrevious.SetEnable(false);
  m_btnNext.SetEnable(false);
  m_btnPetTab.SetEnable(false);
  for (GoodsCell& cell : m_Cells) cell.Clear();
  m_BuyBox._SetVisiable(false);
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetSize(SSize(486, 360));
  _SetPos(SPoint(269, 189));
  return true;
}

bool CMarketDlg::LoadConfige(const char* root) {
  // The item table is the bag's XML item list: its records hold texts, which fixed-size binary
  // records could not fill.
  char path[1024];
  // A null root gives a path relative to the working folder.
  const int length = std::snprintf(path, sizeof path, "%sdata\\desc.enc", root ? root : "");
  // A path that did not fit in 1024 bytes fails instead of loading a truncated name.
  if (length < 0 || length >= static_cast<int>(sizeof path)) return false;
  return LoadItemDescriptions(path, m_mapItemTable);
}

bool CMarketDlg::ShowQVMarket(unsigned char show) {
  // The buy box is hidden together with the shop, so no pending purchase stays open while the shop
  // is hidden.
  if (!show) {
    if (m_BuyBox._GetVisiable()) m_BuyBox.ShowTradeDlg(false);
    _SetVisiable(false);
    return true;
  }
  // The cells are refilled before showing, so records added while hidden appear.
  UpdateScene(m_wCurrentKind);
  _SetVisiable(true);
  return true;
}

bool CMarketDlg::UpdateMarket(unsigned char kind) {
  if (kind == KIND_PET) _SetPos(SPoint(269, 189));
  if (kind == KIND_PROP) _SetPos(SPoint(269, 100));
  return true;
}

// Each record is copied into its own allocation, and its name is forced to end inside its buffer.
// If an allocation fails, the copies made before it stay in the list.
bool CMarketDlg::AddPetOption(tagPetOption* list, unsigned short n) {
  if (!list || n == 0) return false;
  for (unsigned short i = 0; i < n; ++i) {
    auto* copy = static_cast<tagPetOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPetOption)));
    if (!copy) return false;
    std::memcpy(copy, &list[i], sizeof(tagPetOption));
    copy->szName[sizeof copy->szName - 1] = '\0';
    m_PetList.Add(copy);
  }
  return true;
}

bool CMarketDlg::AddPropOption(tagPropOption* prop) {
  if (!prop) return false;
  // Ownership passes to the shop; no duplicate check is made.
  m_vecProps.push_back(prop);
  return true;
}

// Linear search that returns the first record with the id.
tagPetOption* CMarketDlg::EnumPetOption(unsigned short id) {
  if (id == kNone) return nullptr;
  for (int i = 0; i < m_PetList.GetSize(); ++i) {
    if (m_PetList[i]->wPetID == id) return m_PetList[i];
  }
  return nullptr;
}

tagPropOption* CMarketDlg::EnumPropOption(unsigned short id, unsigned short other) {
  // other is only checked against the sentinel; the match uses id alone.
  if (id == kNone || other == kNone) return nullptr;
  for (tagPropOption* prop : m_vecProps) {
    if (prop->nItemID == id) return prop;
  }
  return nullptr;
}

// Offsets 13 and 61 are the goods area's position inside the shop, so the point is first made
// relative to the grid. Points left of or above the grid give kNoCell.
uint8_t CMarketDlg::ExamineItem(const SPoint& point) {
  const SRect& shop = _GetAbsRect();
  const float dx = point.x - shop.left - 13, dy = point.y - shop.top - 61;
  if (dx < 0 || dy < 0) return kNoCell;
  const int column = static_cast<int>(dx / GoodsCell::kWidth), row = static_cast<int>(dy / GoodsCell::kHeight);
  // A point right of the third column would otherwise count as the next row's first cell.
  if (column >= GoodsCell::kColumns) return kNoCell;
  const int index = column + GoodsCell::kColumns * row;
  // Indices past the last cell (rows below the grid) also give kNoCell.
  return index >= kCellCount ? kNoCell : static_cast<uint8_t>(index);
}

int CMarketDlg::CountOf(uint16_t kind) const {
  // Unknown kinds count as empty.
  if (kind == KIND_PET) return m_PetList.GetSize();
  if (kind == KIND_PROP) return static_cast<int>(m_vecProps.size());
  return 0;
}

void CMarketDlg::FillPetCell(GoodsCell& cell, const tagPetOption& pet) {
  cell.name.SetTextFmt("%s", pet.szName);
  cell.priceText.SetTextFmt("价格:%d", pet.wPrice);
  cell.kind = GoodsCell::KIND_PET;
  cell.price = pet.wPrice;
  // The id and icon are only set when neither value is the sentinel.
  if (pet.wPetID != kNone && pet.wIconIndex != kNone) {
    cell.id = static_cast<int16_t>(pet.wPetID);
    cell.SetIcon(GoodsCell::KIND_PET, pet.wIconIndex);
  }
}

void CMarketDlg::FillPropCell(GoodsCell& cell, const tagPropOption& prop) {
  auto found = m_mapItemTable.find(prop.nItemID);
  const tagStoreDesc* desc = found != m_mapItemTable.end() ? found->second : nullptr;
  // The price is set before the price text, so the text shows the same value as the fallback for
  // an unknown item.
  cell.price = desc ? desc->Price : kUnknownPropPrice;
  cell.name.SetTextFmt("%s", desc ? desc->Name.c_str() : kUnknownPropName);
  cell.priceText.SetTextFmt("价格:%d", cell.price);
  cell.kind = GoodsCell::KIND_PROP;
  if (prop.nItemID != kNone) {
    cell.id = static_cast<int16_t>(prop.nItemID);
    // Unknown items show kUnknownPropIcon in place of the table's image index.
    cell.SetIcon(GoodsCell::KIND_PROP, desc ? static_cast<uint16_t>(desc->ImageIndex) : kUnknownPropIcon);
  }
}

bool CMarketDlg::UpdateScene(unsigned short kind) {
  // The hover is cleared while m_cbCellsInUse still holds the old count, so the old cell's look is
  // restored.
  ClearHover();
  int filled = 0;
  const int count = CountOf(kind);
  const int first = kind == KIND_PROP ? m_wFirstProp : m_wFirstPet;
  // Example: 30 pets with first 24 fill cells 0 to 5 from records 24 to 29. Cells 6 to 11 are
  // cleared below, the page shows 24/12+1 = 3, Previous is enabled (24 >= 12) and Next is not (36
  // < 30 fails).
  for (int d = first; d < count && d < first + kCellCount; ++d, ++filled) {
    GoodsCell& cell = m_Cells[filled];
    cell.Show(true);
    cell.SetLook(0);
    if (kind == KIND_PET) FillPetCell(cell, *m_PetList[d]);
    if (kind == KIND_PROP) FillPropCell(cell, *m_vecProps[d]);
  }
  // Each tab is enabled only when the other kind is shown. An unknown kind leaves the prop tab
  // enabled and the pet tab disabled.
  m_btnPetTab.SetEnable(kind == KIND_PROP);
  m_btnPropTab.SetEnable(kind != KIND_PROP);
  m_cbCellsInUse = static_cast<uint8_t>(filled);
  for (int i = filled; i < kCellCount; ++i) m_Cells[i].Clear();
  // For other kinds the page text and paging buttons keep their previous state.
  if (kind == KIND_PET || kind == KIND_PROP) {
    m_txtPage.SetTextFmt("%d", first / kCellCount + 1);
    m_btnPrevious.SetEnable(first >= kCellCount);
    m_btnNext.SetEnable(first + kCellCount < count);
  }
  return true;
}

// The buy box closes so a confirmation cannot apply to a cell of the kind being left.
void CMarketDlg::ShowKind(uint16_t kind) {
  m_wCurrentKind = kind;
  if (m_BuyBox._GetVisiable()) m_BuyBox.ShowTradeDlg(false);
  UpdateScene(kind);
}

NEngine::TResult CMarketDlg::OnPrevious(const NEngine::CEventArgs&) {
  uint16_t& first = FirstOf(m_wCurrentKind);
  // Stops at 0: a first of 12 becomes 0, and a first of 0 stays.
  if (first >= kCellCount) first = static_cast<uint16_t>(first - kCellCount);
  UpdateScene(m_wCurrentKind);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnNextbest(const NEngine::CEventArgs&) {
  uint16_t& first = FirstOf(m_wCurrentKind);
  // Moves only when a further page exists. Example: first 12 with 25 records moves to 24; with 24
  // records it stays at 12.
  if (first + kCellCount < CountOf(m_wCurrentKind)) first = static_cast<uint16_t>(first + kCellCount);
  UpdateScene(m_wCurrentKind);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnStreetPet(const NEngine::CEventArgs&) {
  ShowKind(KIND_PET);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnProperty(const NEngine::CEventArgs&) {
  ShowKind(KIND_PROP);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnBizclose(const NEngine::CEventArgs&) {
  // The per-kind first indices are kept, so reopening shows the same pet page.
  m_wCurrentKind = KIND_PET;
  m_btnPropTab.SetEnable(true);
  m_btnPetTab.SetEnable(false);
  ShowQVMarket(0);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnMouseClick(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  // Clicks are ignored while the buy box is open, so m_cbChosen cannot change under a pending
  // confirmation.
  if (!mouse || m_BuyBox._GetVisiable()) return NEngine::TR_HANDLED;
  const uint8_t cell = ExamineItem(SPoint(mouse->m_fX, mouse->m_fY));
  // kNoCell (255) is never below m_cbCellsInUse, so clicks outside the grid or on empty cells are
  // dropped.
  if (cell >= m_cbCellsInUse) return NEngine::TR_HANDLED;
  m_cbChosen = cell;
  char message[160];
  // The message holds the cell's price and name; snprintf truncates it to the 160-byte buffer.
  std::snprintf(message, sizeof message, "确定花费%d金币购买%s吗?", static_cast<int>(m_Cells[cell].price),
                m_Cells[cell].name.GetText().c_str());
  m_BuyBox.ShowTradeDlg(true, "购买", message);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnMouseMove(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse) return NEngine::TR_HANDLED;
  const uint8_t cell = ExamineItem(SPoint(mouse->m_fX, mouse->m_fY));
  // Staying on the same cell, or outside with nothing hovered, changes nothing.
  if (cell == m_cbHovered) return NEngine::TR_HANDLED;
  ClearHover();
  if (cell < m_cbCellsInUse) {
    m_Cells[cell].SetLook(1);
    m_cbHovered = cell;
  }
  return NEngine::TR_HANDLED;
}

void CMarketDlg::ClearHover() {
  if (m_cbHovered == kNoCell) return;
  // A hovered index past the filled cells is only forgotten, because those cells were cleared by
  // UpdateScene.
  if (m_cbHovered < m_cbCellsInUse) m_Cells[m_cbHovered].SetLook(0);
  m_cbHovered = kNoCell;
}

NEngine::TResult CMarketDlg::OnMouseLeave(const NEngine::CEventArgs&) {
  // The tip is hidden and the hover dropped only when a filled cell was highlighted.
  if (m_cbHovered != kNoCell && m_cbHovered < m_cbCellsInUse) {
    if (m_pGlobalSink) m_pGlobalSink->HideTip();
    ClearHover();
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMarketDlg::OnMerchEvent(const NEngine::CEventArgs&) {
  m_BuyBox.ShowTradeDlg(false);
  // The chosen cell is rechecked because the page may hold fewer cells since the click.
  if (m_cbChosen >= m_cbCellsInUse || !m_pGlobalSink) return NEngine::TR_HANDLED;
  tagLoginUser* user = m_pGlobalSink->GetUserData();
  // Only a shortfall is reported; with enough money, or with no user record, the handler returns
  // without further action.
  if (user && user->nMoney < m_Cells[m_cbChosen].price)
    m_pGlobalSink->ShowMessageBox("您的金币不足,无法购买!", "提示", 2, -1);
  return NEngine::TR_HANDLED;
}
