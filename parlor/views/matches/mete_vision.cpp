/*
 * Runs the match-kind strip. NewKindItem hands out a recycled or new item and appends it to the
 * shown list. ArrangeKinds(true) loads each item's pictures and drops the ones that fail;
 * ArrangeKinds(false) places the rest in a grid of at most six a row and stores the cell and
 * offset sizes. The mouse handlers hit-test against those stored sizes, keep the hover and pressed
 * indices, and switch a picture between its four side-by-side cells by moving its source
 * rectangle. Items leave the strip through RecycleKindItem and are freed only by RemoveAllKinds,
 * which the destructor calls.
 */
#include "parlor/views/matches/mete_vision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {

constexpr char kFuturePicture[] = "QV\\kind_2\\future.png";
// The lobby's level badge finds its pictures by name: they are loaded before its first use.
const char* const kBadgePictures[] = {"QV\\kind_2\\比赛大厅等级0.5.PNG", "QV\\kind_2\\游戏等级.png", "QV\\Email\\邮件 tips.png"};
// The hit area of a picture leaves out a border of this many pixels.
constexpr float kHitInset = 9;

}  // namespace

CMeteVision::~CMeteVision() { RemoveAllKinds(); }

bool CMeteVision::InitMeteVision() {
  _SetVisiable(false);
  _SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_fMargin = 30;
  return true;
}

bool CMeteVision::MoveVision(float margin, float x, float y, float width, float height) {
  _SetPos(SPoint(x, y));
  _SetSize(SSize(width, height));
  m_imgBack._SetSize(SSize(width, height));
  m_fMargin = margin;
  // An empty strip reports true here, although ArrangeKinds would return false for it.
  return m_vecShown.empty() ? true : ArrangeKinds(false);
}

tagKindItem* CMeteVision::NewKindItem() {
  tagKindItem* item = nullptr;
  if (!m_vecRecycle.empty()) {
    // Reuse takes the oldest recycled item first.
    item = m_vecRecycle.front();
    m_vecRecycle.erase(m_vecRecycle.begin());
  } else {
    item = new (std::nothrow) tagKindItem;
    if (!item) return nullptr;
    // Hooks are made only when an item is created; a recycled item already carries them.
    item->imgPicture.HookEvent(lobby_events::EVT_LUP, NEngine::TCallBack(&CMeteVision::OnKindUp, this));
    item->imgPicture.HookEvent(lobby_events::EVT_MOVE, NEngine::TCallBack(&CMeteVision::OnKindMove, this));
    item->imgPicture.HookEvent(lobby_events::EVT_LDOWN, NEngine::TCallBack(&CMeteVision::OnKindDown, this));
    item->imgPicture._SetEnableMouse(true);
  }
  // Each call inserts at index 0, so the order ends as badge, picture, mark, all ahead of the
  // background and of earlier items.
  AddChildAt(&item->imgFuture, 0);
  AddChildAt(&item->imgPicture, 0);
  AddChildAt(&item->Badge, 0);
  m_vecShown.push_back(item);
  return item;
}

void CMeteVision::DetachItem(tagKindItem& item) {
  // The mark and the badge go with the picture: a kind taken off the strip leaves nothing behind.
  RemoveChild(&item.imgPicture);
  RemoveChild(&item.imgFuture);
  RemoveChild(&item.Badge);
}

// Null recycles every shown item. An item that is not shown is ignored, and the result is still
// true.
bool CMeteVision::RecycleKindItem(tagKindItem* item) {
  if (!item) {
    for (tagKindItem* shown : m_vecShown) {
      DetachItem(*shown);
      m_vecRecycle.push_back(shown);
    }
    m_vecShown.clear();
    return true;
  }
  const auto found = std::find(m_vecShown.begin(), m_vecShown.end(), item);
  if (found == m_vecShown.end()) return true;
  m_vecShown.erase(found);
  DetachItem(*item);
  m_vecRecycle.push_back(item);
  return true;
}

void CMeteVision::RemoveAllKinds() {
  for (tagKindItem* item : m_vecShown) {
    // Shown items are taken out of the container before they are freed. Recycled items were taken
    // out when they were recycled.
    DetachItem(*item);
    delete item;
  }
  for (tagKindItem* item : m_vecRecycle) delete item;
  m_vecShown.clear();
  m_vecRecycle.clear();
}

bool CMeteVision::ArrangeKinds(bool load) {
  if (m_vecShown.empty()) return false;
  if (load) {
    // An item that cannot show its kind leaves the strip; the one moving into its place is tried
    // in turn, so every item is tried once.
    for (size_t i = 0; i < m_vecShown.size();) {
      tagKindItem* item = m_vecShown[i];
      char path[64];
      std::snprintf(path, sizeof path, "QV\\kind_2\\%d.png", static_cast<int>(item->nKindID));
      if (LoadPictureInto(item->imgPicture, path) && LoadPictureInto(item->imgFuture, kFuturePicture)) {
        // A recycled item's badge was built already.
        if (item->Badge.GetChildCount() == 0) {
          for (const char* picture : kBadgePictures) lobby_view::PreloadPicture(picture);
          item->Badge.Init(false);
        }
        ++i;
      } else {
        RecycleKindItem(item);
      }
    }
    return !m_vecShown.empty();
  }
  // Example: 8 items give 2 rows and 6 columns. A width of 800 with margin 30 gives cells
  // trunc(740 / 6) = 123 wide.
  const size_t count = m_vecShown.size();
  const size_t rows = (count + kKindsPerRow - 1) / kKindsPerRow;
  const size_t columns = std::min(count, kKindsPerRow);
  const float m = m_fMargin;
  const float cellWidth = std::trunc((_GetWidth() - 2 * m) / static_cast<float>(columns));
  const float cellHeight =
      rows == 1 ? m_fPictureHeight : std::trunc((_GetHeight() - 2 * m) / static_cast<float>(rows));
  if (m_fPictureWidth > cellWidth || m_fPictureHeight > cellHeight) return false;
  m_fCellWidth = cellWidth;
  m_fCellHeight = cellHeight;
  // The offsets centre the picture in its cell: (123 - 114) * 0.5 = 4.5, truncated to 4.
  m_fPictureOffsetX = std::trunc((cellWidth - m_fPictureWidth) * 0.5f);
  m_fPictureOffsetY = std::trunc((cellHeight - m_fPictureHeight) * 0.5f);
  for (size_t i = 0; i < count; ++i) {
    tagKindItem& item = *m_vecShown[i];
    const float x0 = std::trunc(static_cast<float>(i % kKindsPerRow) * cellWidth);
    const float y0 = std::trunc(static_cast<float>(i / kKindsPerRow) * cellHeight);
    const float px = x0 + m_fPictureOffsetX + m;
    const float py = y0 + m_fPictureOffsetY + m;
    item.imgPicture._SetPos(SPoint(px, py));
    item.imgFuture._SetPos(SPoint(px + 14, py + 35));
    // Only a kind whose value is 0 shows the future mark.
    item.imgFuture._SetVisiable(item.nValue == 0);
    item.Badge._SetPos(SPoint(std::trunc(px + 35 - 25), py + 140));
    // The item's flags serve as the request. FLAG_NORMAL_LOOK shares bit 4 with LOOK_NORMAL, so
    // such an item passes the grey check and shows cell 0. A locked item shows 3, and an item with
    // no flags shows 0.
    SetItemCell(item.cbFlags, item);
  }
  return true;
}

int CMeteVision::CellFor(const tagKindItem& item, uint8_t request) {
  // Locked wins over every request. Highlight is checked before pressed, so a request with both
  // bits shows cell 1.
  if (item.cbFlags & tagKindItem::FLAG_LOCKED) return 3;
  if (request & LOOK_HOVER) return 1;
  if (request & LOOK_PRESSED) return 2;
  // Example: LOOK_NORMAL on an item without FLAG_NORMAL_LOOK gives the grey cell 3.
  if ((request & LOOK_NORMAL) && !(item.cbFlags & tagKindItem::FLAG_NORMAL_LOOK)) return 3;
  return 0;
}

void CMeteVision::SetItemCell(uint8_t request, tagKindItem& item) {
  const float cell = static_cast<float>(CellFor(item, request));
  // Cell n spans n * width to (n + 1) * width of the source; cell 2 at width 114 spans 228 to 342.
  item.imgPicture.SetCliperRect(SRect(cell * m_fPictureWidth, 0, (cell + 1) * m_fPictureWidth, m_fPictureHeight));
}

void CMeteVision::SetItemCellAt(uint8_t index, uint8_t request) {
  if (index == kNoItem || index >= m_vecShown.size()) return;
  SetItemCell(request, *m_vecShown[index]);
}

int CMeteVision::ShownCell(const tagKindItem& item) const {
  const NEngine::CDxImage& picture = item.imgPicture;
  if (m_fPictureWidth <= 0) return 0;
  // This inverts SetItemCell: a source left of 228 at width 114 reads back as cell 2. A zero width
  // reads as cell 0.
  return static_cast<int>(static_cast<float>(picture.GetCliperRect().left) / m_fPictureWidth);
}

uint8_t CMeteVision::HitTestKind(float x, float y) const {
  // Before the first layout the cells have no size: nothing can be hit.
  if (m_fCellWidth <= 0 || m_fCellHeight <= 0) return kNoItem;
  // The offsets are measured from the grid's origin inside the margin, the same origin
  // ArrangeKinds adds m to.
  const float dx = std::trunc(x - GetRealX() - m_fMargin);
  const float dy = std::trunc(y - GetRealY() - m_fMargin);
  if (dx < 0 || dy < 0) return kNoItem;
  const float column = std::trunc(dx / m_fCellWidth);
  if (column >= 7) return kNoItem;
  const float row = std::trunc(dy / m_fCellHeight);
  // The index is bounded by the shown count, capped at kNoItem so that it fits a byte.
  if (row * kKindsPerRow + column >= static_cast<float>(std::min<size_t>(m_vecShown.size(), kNoItem))) return kNoItem;
  const auto index = static_cast<uint8_t>(row * kKindsPerRow + column);
  // Example: cell 123, offset 4, index 7 (column 1, row 1) gives left 123 + 4 + 9 = 136 and right
  // 114 + 136 - 18 = 232.
  const float left = std::trunc(static_cast<float>(index % kKindsPerRow) * m_fCellWidth + m_fPictureOffsetX + kHitInset);
  const float top = std::trunc(static_cast<float>(index / kKindsPerRow) * m_fCellHeight + m_fPictureOffsetY + kHitInset);
  const float right = std::trunc(m_fPictureWidth + left - 2 * kHitInset);
  const float bottom = std::trunc(m_fPictureHeight + top - 2 * kHitInset);
  // The bounds are half-open: a point on right or bottom misses.
  return dx >= left && dx < right && dy >= top && dy < bottom ? index : kNoItem;
}

uint8_t CMeteVision::HitTestEvent(const NEngine::CEventArgs& args) const {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  // Arguments that are not a mouse event hit nothing.
  return mouse ? HitTestKind(mouse->m_fX, mouse->m_fY) : kNoItem;
}

NEngine::TResult CMeteVision::OnKindMove(const NEngine::CEventArgs& args) {
  const uint8_t hit = HitTestEvent(args);
  // Moving onto another item restores the old one to normal (SetItemCellAt skips kNoItem) and
  // highlights the new one. Moving within the same item changes nothing.
  if (hit != kNoItem && hit != m_cbHoverIndex) {
    SetItemCellAt(m_cbHoverIndex, LOOK_NORMAL);
    SetItemCellAt(hit, LOOK_HOVER);
    m_cbHoverIndex = hit;
  } else if (hit == kNoItem && m_cbHoverIndex != kNoItem) {
    SetItemCellAt(m_cbHoverIndex, LOOK_NORMAL);
    m_cbHoverIndex = kNoItem;
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMeteVision::OnKindDown(const NEngine::CEventArgs& args) {
  const uint8_t hit = HitTestEvent(args);
  // The pressed index is kept even when it is kNoItem, so a later release cannot match it.
  m_cbPressedIndex = hit;
  // Only an open kind that is already highlighted takes the pressed look.
  if (hit != kNoItem && m_vecShown[hit]->nValue != 0 && hit == m_cbHoverIndex) SetItemCellAt(hit, LOOK_PRESSED);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMeteVision::OnKindUp(const NEngine::CEventArgs& args) {
  const uint8_t hit = HitTestEvent(args);
  // The release must land on the item that was pressed; otherwise not even the highlight returns.
  if (hit == kNoItem || hit != m_cbPressedIndex) return NEngine::TR_HANDLED;
  // For a locked item, CellFor still returns the grey cell here.
  SetItemCellAt(hit, LOOK_HOVER);
  const tagKindItem& item = *m_vecShown[hit];
  // Locked or unopened kinds fire nothing.
  if (!(item.cbFlags & tagKindItem::FLAG_LOCKED) && item.nValue != 0) {
    FireEvent(lobby_events::ITEM_SELECT, VisionEvent(m_cbListMode, item.nKindID));
  }
  return NEngine::TR_HANDLED;
}

int CMeteVision::KindLevel(int32_t experience) {
  // Whole hundreds: 399 is level 1, 400 level 2.
  const uint32_t hundreds = static_cast<uint32_t>(experience) / 100u;
  if (hundreds == 0) return 0;
  // Example: 10000 experience gives 100 hundreds, and 100^0.526 is about 11.29, so level 11.
  return static_cast<int>(std::pow(static_cast<float>(hundreds), 0.5263158f));
}

void CMeteVision::SetKindLevelBadge(int32_t experience, tagKindItem& item) { item.Badge.SetLevel(KindLevel(experience)); }

bool CMeteVision::SetKindLevels(const std::map<int32_t, int32_t>& experience) {
  // The guard lets the stored map itself be passed to apply the levels again. The copy is kept
  // even when the strip is empty.
  if (&experience != &m_KindExperience) m_KindExperience = experience;
  if (m_vecShown.empty()) return false;
  for (tagKindItem* item : m_vecShown) {
    const auto found = m_KindExperience.find(item->nKindID);
    SetKindLevelBadge(found == m_KindExperience.end() ? 0 : found->second, *item);
  }
  return true;
}

bool CMeteVision::SetKindState(uint16_t kindId, int32_t value) {
  // Other list modes change nothing but still report true.
  if (m_cbListMode != 1) return true;
  for (size_t i = 0; i < m_vecShown.size(); ++i) {
    tagKindItem& item = *m_vecShown[i];
    if (item.nKindID != static_cast<int32_t>(kindId)) continue;
    // Only the lock bit is cleared; FLAG_NORMAL_LOOK stays as it was.
    item.cbFlags &= static_cast<uint8_t>(~tagKindItem::FLAG_LOCKED);
    item.nValue = value;
    if (_GetVisiable()) {
      // From index 255 on, the index becomes kNoItem, and SetItemCellAt then ignores it.
      const auto index = static_cast<uint8_t>(std::min<size_t>(i, kNoItem));
      if (m_cbHoverIndex != index) SetItemCellAt(m_cbHoverIndex, LOOK_NORMAL);
      m_cbHoverIndex = index;
      SetItemCellAt(index, LOOK_HOVER);
    }
    break;
  }
  return true;
}
