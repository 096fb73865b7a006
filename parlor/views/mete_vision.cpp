/*
 * Keeps a strip of kind items laid out in a grid over a background and reports clicks on them.
 * Items move between a shown list and a recycle list: NewKindItem takes one from recycling or
 * builds and hooks a new one, RecycleKinds moves all shown items back, and the destructor frees
 * both lists. ArrangeKinds(true) loads pictures and badges, while ArrangeKinds(false) places the
 * items. SetKindLevels and SetKindState update badges and values by kind ID. A click on a shown
 * item becomes an ITEM_SELECT event carrying its kind ID.
 */
#include "parlor/views/mete_vision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {

// Items per grid row; ArrangeKinds uses it for the column count and to split an item's index into
// column (i % 6) and row (i / 6).
constexpr size_t kKindsPerRow = 6;

// The level of an experience, as the login figures it: (experience / 100) to the power 10/19.
int KindLevel(int32_t experience) {
  const uint32_t value = static_cast<uint32_t>(experience);
  // Zero experience is level 0 without calling pow; for example 100 gives pow(1.0, ...) = 1, and
  // 1000 gives about 3.36, which the int cast truncates to 3.
  if (value == 0) return 0;
  return static_cast<int>(std::pow(static_cast<float>(value / 100.0), 0.5263158f));
}

}  // namespace

// Children are detached first so the container holds no pointer to the items deleted next;
// recycled items were already detached by RecycleKinds.
CMeteVision::~CMeteVision() {
  RemoveAllChild();
  for (CKindItem* item : m_vecShown) delete item;
  for (CKindItem* item : m_vecRecycle) delete item;
}

bool CMeteVision::InitMeteVision() {
  _SetVisiable(false);
  _SetEnableMouse(true);
  m_imgBack._SetPos(SPoint(0, 0));
  AddChild(&m_imgBack);
  m_fPitch = 30;
  return true;
}

bool CMeteVision::MoveVision(float pitch, float x, float y, float width, float height) {
  _SetPos(SPoint(x, y));
  _SetSize(SSize(width, height));
  m_imgBack._SetSize(SSize(width, height));
  m_fPitch = pitch;
  // Re-laying happens only when items exist, and the new pitch becomes the grid's margin.
  if (!m_vecShown.empty()) ArrangeKinds(false);
  return true;
}

CKindItem* CMeteVision::NewKindItem() {
  CKindItem* item = nullptr;
  // A recycled item keeps the children and click hook it got when built, so only a new item is
  // wired up here.
  if (!m_vecRecycle.empty()) {
    item = m_vecRecycle.back();
    m_vecRecycle.pop_back();
  } else {
    item = new CKindItem;
    item->AddChild(&item->m_imgPicture);
    item->AddChild(&item->m_imgFuture);
    item->AddChild(&item->m_Badge);
    item->_SetEnableMouse(true);
    item->HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CMeteVision::OnKindClick, this));
  }
  // Flag bit 1 marks the item as not yet updated until SetKindState clears it; the size comes from
  // the current cell size.
  item->m_cbFlags = 1;
  item->_SetSize(SSize(m_fCellWidth, m_fCellHeight));
  m_vecShown.push_back(item);
  AddChild(item);
  // Every addition re-lays the whole grid, which changes the column width while the count grows up
  // to six.
  ArrangeKinds(false);
  return item;
}

void CMeteVision::RecycleKinds() {
  for (CKindItem* item : m_vecShown) {
    RemoveChild(item);
    m_vecRecycle.push_back(item);
  }
  m_vecShown.clear();
  // The selection is dropped because it could point to an item no longer shown.
  m_pSelected = nullptr;
}

bool CMeteVision::SetKindState(uint16_t kindId, int32_t value) {
  // Outside list mode the update is ignored but still reported as true.
  if (!m_bListMode) return true;
  for (CKindItem* item : m_vecShown) {
    if (item->m_wKindID != kindId) continue;
    item->m_nValue = value;
    item->m_cbFlags &= static_cast<uint8_t>(~1u);
    if (_GetVisiable()) m_pSelected = item;
    break;
  }
  return true;
}

NEngine::TResult CMeteVision::OnKindClick(const NEngine::CEventArgs& args) {
  // The clicked item is the event's object; anything but a mouse event is not a click.
  if (args.GetTypeName() != BaseString("NEngine::SMouseEvent")) return NEngine::TR_UNHANDLED;
  const auto& mouse = static_cast<const NEngine::CObjectEvent<NEngine::CDxElement>&>(args);
  // Only shown items count; an object not among them leaves the event unhandled.
  for (CKindItem* item : m_vecShown) {
    if (item == mouse.m_pObject) {
      m_pSelected = item;
      return FireEvent(lobby_events::ITEM_SELECT, VisionEvent(VisionEvent::KIND_MATCH, item->m_wKindID));
    }
  }
  return NEngine::TR_UNHANDLED;
}

bool CMeteVision::ArrangeKinds(bool load) {
  if (m_vecShown.empty()) return false;
  if (load) {
    // A kind whose picture has not come yet stays on the strip: the player can still pick it.
    char path[64];
    for (CKindItem* item : m_vecShown) {
      std::snprintf(path, sizeof path, "QV\\kind_2\\%u.png", static_cast<unsigned>(item->m_wKindID));
      // The picture holds four cells side by side; the first is the normal look.
      if (LoadPictureInto(item->m_imgPicture, path)) {
        item->m_imgPicture.SetCliperRect(SRect(0, 0, m_fCellWidth, m_fCellHeight));
      }
      LoadPictureInto(item->m_imgFuture, "QV\\kind_2\\future.png");
      // A recycled item's badge was built already.
      if (item->m_Badge.GetChildCount() == 0) item->m_Badge.Init(false);
    }
    return true;
  }
  const size_t count = m_vecShown.size();
  const size_t rows = (count + kKindsPerRow - 1) / kKindsPerRow;
  const size_t columns = std::min(count, kKindsPerRow);
  const float margin = m_fPitch;
  // Example: 8 items on an 800-wide strip with pitch 30 give rows = (8 + 5) / 6 = 2, columns = 6
  // and cellWidth = trunc(740 / 6) = 123; offsetX = trunc((123 - 114) * 0.5) = 4, so item 7
  // (column 1, row 1) lands at x = 123 + 4 + 30 = 157.
  const float cellWidth = std::trunc((_GetWidth() - 2 * margin) / static_cast<float>(columns));
  // A single row keeps the picture's own height, so offsetY is 0 and the row sits one pitch from
  // the top.
  const float cellHeight = rows == 1 ? m_fCellHeight : std::trunc((_GetHeight() - 2 * margin) / static_cast<float>(rows));
  // Checked before any item moves, so a strip too small keeps its old layout.
  if (m_fCellWidth > cellWidth || m_fCellHeight > cellHeight) return false;
  const float offsetX = std::trunc((cellWidth - m_fCellWidth) * 0.5f);
  const float offsetY = std::trunc((cellHeight - m_fCellHeight) * 0.5f);
  for (size_t i = 0; i < count; ++i) {
    CKindItem* item = m_vecShown[i];
    const float x = std::trunc(static_cast<float>(i % kKindsPerRow) * cellWidth) + offsetX + margin;
    const float y = std::trunc(static_cast<float>(i / kKindsPerRow) * cellHeight) + offsetY + margin;
    // The item spans its picture; the mark and the badge sit on it.
    item->_SetPos(SPoint(x, y));
    item->m_imgPicture._SetPos(SPoint(0, 0));
    item->m_imgFuture._SetPos(SPoint(14, 35));
    // The future mark shows only while the kind's value is 0.
    item->m_imgFuture._SetVisiable(item->m_nValue == 0);
    item->m_Badge._SetPos(SPoint(10, 140));
  }
  return true;
}

bool CMeteVision::SetKindLevels(const std::map<int32_t, int32_t>& experience) {
  // The stored map is copied only when another map is passed, so passing the stored one back
  // re-applies it without copying.
  if (&experience != &m_KindExperience) m_KindExperience = experience;
  // The map is kept even for an empty strip, so a later call can apply it.
  if (m_vecShown.empty()) return false;
  for (CKindItem* item : m_vecShown) {
    // The 16-bit kind ID is looked up as an int32 key; a kind with no entry gets level 0.
    const auto found = m_KindExperience.find(item->m_wKindID);
    item->m_Badge.SetLevel(KindLevel(found == m_KindExperience.end() ? 0 : found->second));
  }
  return true;
}
