// The activity strip: a waiting picture until the activity list has arrived, then one item per
// activity with the picture of the current screen mode. The list itself is downloaded by the hall
// (its "activity" address) and handed over with SetActivityList.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base_string.h"
#include "engine/core/container.h"
#include "engine/core/image.h"

class CHallViewItem;

class CActivity : public NEngine::CDxContainer {
 public:
  // One activity: its pictures for screen modes 1 and 2 and the page it opens.
  struct ActivityEntry {
    BaseString strPicture[2];
    BaseString strLink;
  };
  static constexpr size_t kMaxItems = 16;

  CActivity() = default;
  ~CActivity() override;
  CActivity(const CActivity&) = delete;
  CActivity& operator=(const CActivity&) = delete;

  // Shows the waiting picture and keeps the hall.
  void InitActivity(CHallViewItem* hall);
  // The downloaded list (at most kMaxItems entries are kept).
  void SetActivityList(const std::vector<ActivityEntry>& entries);
  // Rebuilds the items from the list with the pictures of the current screen mode.
  void LoadActivityItems();

  bool IsWaiting() const { return m_imgWaiting._GetVisiable(); }
  size_t GetItemCount() const { return m_vecItems.size(); }
  const BaseString& GetItemPicture(size_t item) const { return m_vecItems[item]->GetResourceName(); }

 private:
  void ClearItems();

  CHallViewItem* m_pHallView = nullptr;
  std::vector<ActivityEntry> m_vecEntries;
  std::vector<NEngine::CDxImage*> m_vecItems;
  NEngine::CDxImage m_imgWaiting;
};
