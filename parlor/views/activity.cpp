/*
 * Rebuilds the activity strip from the stored list. Items are picture elements stacked downward 4
 * apart, owned by this view and deleted on every rebuild and on destruction.
 */
#include "parlor/views/activity.h"

#include <algorithm>

#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"

namespace {
constexpr float kItemGap = 4;
}

CActivity::~CActivity() { ClearItems(); }

void CActivity::InitActivity(CHallViewItem* hall) {
  m_pHallView = hall;
  LoadPictureInto(m_imgWaiting, "QV\\activity\\wait.png");
  AddChild(&m_imgWaiting);
  m_imgWaiting._SetVisiable(true);
}

void CActivity::SetActivityList(const std::vector<ActivityEntry>& entries) {
  // Keeps only the first kMaxItems entries; the items are not rebuilt until LoadActivityItems
  // runs.
  m_vecEntries.assign(entries.begin(), entries.begin() + static_cast<long>(std::min(entries.size(), kMaxItems)));
}

void CActivity::LoadActivityItems() {
  ClearItems();
  // Screen mode 2 picks the second picture of each entry, and any other mode picks the first.
  const int mode = g_GlobalUnit.m_cbScreenMode == 2 ? 1 : 0;
  float y = 0;
  for (const ActivityEntry& entry : m_vecEntries) {
    auto* item = new NEngine::CDxImage;
    LoadPictureInto(*item, entry.strPicture[mode].c_str());
    item->_SetPos(SPoint(0, y));
    item->_SetEnableMouse(true);
    y += item->_GetHeight() + kItemGap;
    AddChild(item);
    m_vecItems.push_back(item);
  }
  m_imgWaiting._SetVisiable(m_vecItems.empty());
}

void CActivity::ClearItems() {
  for (NEngine::CDxImage* item : m_vecItems) delete item;
  m_vecItems.clear();
}
