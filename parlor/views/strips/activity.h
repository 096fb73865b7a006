// The activity strip: downloads the activity list ("activity.xml") from the update server's
// activity folder, then one picture per activity for the current screen mode, and stacks the
// pictures; until every picture is answered it shows a waiting text and a small animation. A
// picture that cannot be had (its download fails or cannot start, the answer is no image) counts
// as answered and its activity is left out of the stack; when none arrives the strip stays empty.
// A click on an activity takes the hall to its match kind and opens its match's sign-up window.
//
// When the list cannot be had (its download cannot start or fails, the server answers other than
// 200 or with nothing, the file is no XML or has no root) or names no usable activity, the wait
// ends at once: the waiting text and animation are hidden, their timer stopped, and the strip stays
// empty, since the list is fetched once per start and nothing else would ever end it.
//
// The list comes from outside: its counts are capped by the children really there (and by
// kMaxItems), and an activity whose picture name is not a plain file name (GBK characters are
// plain) is left out, so that every picture lands in the activity folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/net/http_download.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "parlor/views/strips/activity_data.h"

class CHallViewItem;

class CActivity : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr int32_t kMaxItems = 16;
  static constexpr WORD kWaitTimer = 1;
  // Used when the configuration names no activity folder.
  static const char kBuiltInFolderUrl[];

  // One activity as the list names it.
  struct ActivityEntry {
    std::string strPicture[2];  // screen mode 1, screen mode 2
    int32_t nGameType = 0;
    int32_t nMatchId = 0;
  };

  CActivity() = default;
  ~CActivity() override;
  CActivity(const CActivity&) = delete;
  CActivity& operator=(const CActivity&) = delete;

  // Nothing for a null hall. Else keeps the hall, shows the waiting text and animation and starts
  // the list's download into the program folder's "Activity\activity.xml"; when the download
  // cannot start (an address or path too long, an address it cannot use) the wait ends at once.
  void InitActivity(CHallViewItem* hall);
  // (Re)loads every item's picture for the current screen mode into the current folder's
  // "Activity\". True.
  bool LoadActivityItems();
  // The waiting animation.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  NEngine::TResult OnListDownloaded(const NEngine::CEventArgs& args);
  // An item's picture is shown / cannot be had; once every item has answered the wait ends and
  // the items with pictures stack.
  NEngine::TResult OnItemLoaded(const NEngine::CEventArgs& args);
  NEngine::TResult OnItemFailed(const NEngine::CEventArgs& args);
  NEngine::TResult OnItemClick(const NEngine::CEventArgs& args);

  // The activities of a parsed list: at most kMaxItems, as many as its count and as its MaxInfo
  // and MinInfo have children, without those whose picture names are not plain file names.
  static std::vector<ActivityEntry> ReadActivityList(const TiXmlElement* root);
  // A file name of letters, digits, '_', '.', '-' and GBK characters (a lead byte 0x81-0xFE and
  // a trail byte 0x40-0xFE other than 0x7F) only, not "." or "..", at most 64 bytes: no separator,
  // drive colon or broken GBK sequence.
  static bool IsPlainPictureName(const char* name);

  // The waiting text stands on the strip.
  bool IsWaiting() const { return m_txtWait._GetParent() == this && m_txtWait._GetVisiable(); }
  int32_t GetItemCount() const { return m_nItemCount; }
  int32_t GetLoadedCount() const { return m_nLoadedCount; }
  ActivityData& GetItem(int32_t index) { return *m_vecItems[static_cast<size_t>(index)]; }
  const ActivityEntry& GetEntry(int32_t index) const { return m_vecEntries[static_cast<size_t>(index)]; }
  const char* GetServerUrl() const { return m_szServerUrl; }
  const std::string& GetFolderUrl() const { return m_strFolderUrl; }
  NEngine::CHttpDownload& GetDownload() { return m_Download; }
  NEngine::CDxImage& GetWaitPicture() { return m_imgWait; }

 private:
  // The end of the wait, whether every picture came or none ever will: the animation's timer
  // would otherwise keep the lobby drawing while nothing changes.
  void StopWaiting();
  void OnItemAnswered();
  void StackItems();
  void ClearItems();

  NEngine::CDxText m_txtWait;
  NEngine::CDxImage m_imgWait;
  TiXmlDocument m_Document;
  int32_t m_nItemCount = 0;
  int32_t m_nLoadedCount = 0;
  CHallViewItem* m_pHall = nullptr;
  TiXmlElement* m_pRoot = nullptr;
  char m_szServerUrl[260] = {};
  NEngine::CHttpDownload m_Download;
  std::vector<std::unique_ptr<ActivityData>> m_vecItems;
  std::vector<ActivityEntry> m_vecEntries;
  std::string m_strFolderUrl;
};
