#include "parlor/views/strips/activity.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "parlor/app/common/bounded_text.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/common/program_file.h"
#include "parlor/app/common/xml_file.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/activity_list.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/title/go_back_view.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/user/display/draw_text_flags.h"

const char CActivity::kBuiltInFolderUrl[] = "http://update.qvgame.net/activity/";

namespace {

constexpr char kWaitPicture[] = "QV\\roof_1\\wait.png";
constexpr char kWaitText[] = "读取中...";
constexpr float kWaitCell = 35;
constexpr DWORD kWaitTicks = 14;
constexpr DWORD kWaitInterval = 20;
constexpr size_t kMaxPictureName = 64;

// A decimal number as the list writes it: leading white space, a sign, the leading digits; 0 when
// there are none, and cut to 32 bits.
int32_t ReadNumber(const char* text) {
  if (!text) return 0;
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Whether snprintf's result says its text fitted a buffer of `size`.
bool Fitted(int written, size_t size) { return written >= 0 && static_cast<size_t>(written) < size; }

int32_t FirstAttributeNumber(const TiXmlElement* element) { return ReadNumber(parlor::FirstAttributeValue(element)); }

int32_t CountChildren(const TiXmlElement* parent, int32_t cap) {
  int32_t count = 0;
  for (const TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr; child && count < cap;
       child = child->NextSiblingElement()) {
    ++count;
  }
  return count;
}

const TiXmlElement* ReleaseList(const TiXmlElement* root, const char* list) {
  const TiXmlElement* release = root ? root->FirstChildElement("RELEASE") : nullptr;
  return release ? release->FirstChildElement(list) : nullptr;
}

}  // namespace

CActivity::~CActivity() {
  KillGameTimer(kWaitTimer);
  m_Download.UnHookEventAll();
  ClearItems();
  RemoveAllChild();
}

bool CActivity::IsPlainPictureName(const char* name) {
  if (!name || !*name) return false;
  const size_t length = strnlen(name, kMaxPictureName + 1);
  if (length > kMaxPictureName) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = bytes[i];
    if (c >= 0x81 && c <= 0xFE) {
      // A GBK character (Chinese picture names): a lead byte and its trail byte, read as one, so
      // a trail byte that looks like '\\' or a letter is part of the character, as Windows reads it.
      const unsigned char trail = i + 1 < length ? bytes[i + 1] : 0;
      if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
      ++i;
      continue;
    }
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '.' || c == '-';
    if (!plain) return false;
  }
  return true;
}

void CActivity::InitActivity(CHallViewItem* hall) {
  if (!hall) return;
  m_pHall = hall;
  _SetEnableMouse(true);
  m_txtWait.SetText(kWaitText);
  m_txtWait._SetPos(SPoint(0, 50));
  m_txtWait._SetSize(SSize(220, 14));
  m_txtWait.SetAutoBreak(DT_WORDBREAK);
  m_txtWait._SetVisiable(true);
  AddChild(&m_txtWait);
  LoadPictureInto(m_imgWait, kWaitPicture);
  m_imgWait._SetPos(SPoint(80, 10));
  m_imgWait.SetCliperRect(SRect(kWaitCell, 0, 2 * kWaitCell, kWaitCell));
  m_imgWait._SetVisiable(true);
  AddChild(&m_imgWait);
  SetGameTimer(kWaitTimer, kWaitInterval, kWaitTicks);

  char* folder = g_GlobalUnit.m_Config.activity;
  if (folder[0] == '\0') parlor::CopyBounded(folder, sizeof g_GlobalUnit.m_Config.activity, kBuiltInFolderUrl);
  m_strFolderUrl = folder;
  char url[256];
  const int written = std::snprintf(url, sizeof url, "%s%s", folder, "activity.xml");
  if (!Fitted(written, sizeof url)) return StopWaiting();
  char local[MAX_PATH];
  if (!parlor::ProgramPath(g_GlobalUnit.m_szRootPath, "Activity", local, sizeof local)) return StopWaiting();
  CreateDirectoryA(local, nullptr);  // there already, or the download says so
  if (!parlor::ProgramPath(g_GlobalUnit.m_szRootPath, "Activity\\activity.xml", local, sizeof local)) {
    return StopWaiting();
  }
  m_Download.HookEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::TCallBack(&CActivity::OnListDownloaded, this));
  // A download that cannot start fires no "Finish": nothing would end the wait.
  if (!m_Download.BeginDownload(url, local)) StopWaiting();
}

bool CActivity::OnGameTimer(WORD id, DWORD, DWORD fires, DWORD) {
  if (id != kWaitTimer) return true;
  const DWORD tick = fires % kWaitTicks;
  if (tick == 0) {
    SetGameTimer(kWaitTimer, kWaitInterval, kWaitTicks);
  } else {
    const float left = kWaitCell * static_cast<float>(tick);
    m_imgWait.SetCliperRect(SRect(left, 0, left + kWaitCell, kWaitCell));
  }
  return true;
}

std::vector<CActivity::ActivityEntry> CActivity::ReadActivityList(const TiXmlElement* root) {
  std::vector<ActivityEntry> entries;
  const TiXmlElement* big = ReleaseList(root, "MaxInfo");
  const TiXmlElement* small = ReleaseList(root, "MinInfo");
  // The count says how many activities there are; only the children really there are read.
  int32_t count = std::clamp(FirstAttributeNumber(big), 0, kMaxItems);
  count = std::min({count, CountChildren(big, kMaxItems), CountChildren(small, kMaxItems)});
  for (int32_t i = 0; i < count; ++i) {
    ActivityEntry entry;
    entry.strPicture[0] = GetActivityMaxInfo(root, i);
    entry.strPicture[1] = GetActivityMinInfo(root, i);
    if (!IsPlainPictureName(entry.strPicture[0].c_str()) || !IsPlainPictureName(entry.strPicture[1].c_str())) continue;
    const TiXmlElement* item = big->FirstChildElement();
    for (int32_t k = 0; k < i; ++k) item = item->NextSiblingElement();
    const TiXmlElement* gameType = item->FirstChildElement("GameType");
    entry.nGameType = ReadNumber(gameType ? gameType->GetText() : nullptr);
    entry.nMatchId = GetActivityMatchId(root, i);
    entries.push_back(entry);
  }
  return entries;
}

NEngine::TResult CActivity::OnListDownloaded(const NEngine::CEventArgs&) {
  // The list is fetched once per start: when it cannot be had, no picture will ever come, and the
  // animation would keep the idle lobby drawing for nothing.
  const bool read =
      m_Download.GetCurDLSize() != 0 && parlor::LoadXmlFile(m_Download.GetLocalPath().c_str(), m_Document);
  m_pRoot = read ? m_Document.RootElement() : nullptr;
  if (!m_pRoot) {
    StopWaiting();
    return NEngine::TR_HANDLED;
  }
  const TiXmlElement* server = m_pRoot->FirstChildElement("Server");
  const int32_t urls = FirstAttributeNumber(server);
  const TiXmlElement* url = server ? server->FirstChildElement("Url") : nullptr;
  for (int32_t i = 0; url && i < urls; ++i, url = url->NextSiblingElement()) {
    parlor::CopyBounded(m_szServerUrl, sizeof m_szServerUrl, url->GetText() ? url->GetText() : "");
  }
  ClearItems();
  m_vecEntries = ReadActivityList(m_pRoot);
  m_nItemCount = static_cast<int32_t>(m_vecEntries.size());
  for (int32_t i = 0; i < m_nItemCount; ++i) {
    auto item = std::make_unique<ActivityData>();
    AddChild(item.get());
    item->_SetEnableMouse(true);
    item->_SetVisiable(false);
    item->HookEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::TCallBack(&CActivity::OnItemLoaded, this));
    item->HookEvent(NEngine::CUrlImage::EVT_FAILED, NEngine::TCallBack(&CActivity::OnItemFailed, this));
    item->HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CActivity::OnItemClick, this));
    m_vecItems.push_back(std::move(item));
  }
  // A list without a usable activity: no OnItemLoaded will come to end the wait.
  if (m_nItemCount == 0) StopWaiting();
  LoadActivityItems();
  return NEngine::TR_HANDLED;
}

bool CActivity::LoadActivityItems() {
  if (m_vecItems.empty()) return true;
  char current[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(sizeof current, current);
  char folder[MAX_PATH];
  // Without a folder no picture can be asked for: each item fails at once below.
  const bool haveFolder =
      length != 0 && length < sizeof current && parlor::ProgramPath(current, "Activity", folder, sizeof folder);
  if (haveFolder) CreateDirectoryA(folder, nullptr);  // there already, or each picture's download says so
  const int mode = g_GlobalUnit.m_cbScreenMode == 2 ? 1 : 0;
  for (size_t i = 0; i < m_vecItems.size(); ++i) {
    const ActivityEntry& entry = m_vecEntries[i];
    char local[MAX_PATH], url[260];
    const char* name = entry.strPicture[mode].c_str();
    const bool fits = haveFolder && Fitted(std::snprintf(local, sizeof local, "%s\\%s", folder, name), sizeof local) &&
                      Fitted(std::snprintf(url, sizeof url, "%s%s", m_strFolderUrl.c_str(), name), sizeof url);
    if (fits) {
      m_vecItems[i]->LoadData(url, local, entry.nGameType, entry.nMatchId);
    } else {
      m_vecItems[i]->MissPicture();
    }
  }
  return true;
}

NEngine::TResult CActivity::OnItemLoaded(const NEngine::CEventArgs&) {
  ++m_nLoadedCount;
  OnItemAnswered();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CActivity::OnItemFailed(const NEngine::CEventArgs&) {
  OnItemAnswered();
  return NEngine::TR_HANDLED;
}

void CActivity::OnItemAnswered() {
  // Every picture answers once, shown or failed, so a picture that cannot be had ends the wait
  // as surely as one that arrives.
  const bool allAnswered = std::all_of(m_vecItems.begin(), m_vecItems.end(),
                                       [](const std::unique_ptr<ActivityData>& item) { return item->IsAnswered(); });
  if (!allAnswered) return;
  StopWaiting();
  StackItems();
}

void CActivity::StopWaiting() {
  KillGameTimer(kWaitTimer);
  m_imgWait._SetVisiable(false);
  m_txtWait._SetVisiable(false);
}

void CActivity::StackItems() {
  // An activity without a picture has nothing to show or click: it is left out, without a gap.
  float y = 2;
  for (const std::unique_ptr<ActivityData>& item : m_vecItems) {
    item->_SetVisiable(item->HasPicture());
    if (!item->HasPicture()) continue;
    item->_SetPos(SPoint(1, y));
    y += item->_GetHeight();
  }
}

NEngine::TResult CActivity::OnItemClick(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse || !m_pHall) return NEngine::TR_HANDLED;
  for (const std::unique_ptr<ActivityData>& item : m_vecItems) {
    if (item.get() != mouse->m_pObject) continue;
    BannerBackView();
    m_pHall->RequestGroupList(static_cast<uint16_t>(item->GetGameType()));
    m_pHall->m_CircusDatum.ShowSignWindow(item->GetMatchId());
    break;
  }
  return NEngine::TR_HANDLED;
}

void CActivity::ClearItems() {
  for (const std::unique_ptr<ActivityData>& item : m_vecItems) RemoveChild(item.get());
  m_vecItems.clear();
  m_vecEntries.clear();
  m_nItemCount = 0;
}
