/*
 * Keeps the contestant records in m_Users and shows a window of them through eight row items
 * inside the scroll view. Adding records or changing the table mates ends in UpdateClient, which
 * sizes the scroll client to the list and calls FillRows. A vertical scroll calls FillRows alone.
 * Categories come from GetUserCategory, which compares each name with the player's nickname and
 * with the table-mate names kept in m_TableUsers.
 */
#include "tourney/match/user_convene.h"

#include <strings.h>

#include <cstring>

#include "engine/events/scroll_sink.h"
#include "tourney/app/global_unit.h"

namespace {

// In both helpers a null name compares as the empty string.
bool SameName(const BaseString& a, const char* b) { return std::strcmp(a.c_str(), b ? b : "") == 0; }
bool SameNameNoCase(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

CUserConvene::CUserConvene() = default;

CUserConvene::~CUserConvene() {
  // The records go first; the table-mate strings are owned here and deleted one by one.
  ClearUsers();
  for (int i = 0; i < m_TableUsers.GetSize(); ++i) delete m_TableUsers.GetAt(i);
  m_TableUsers.RemoveAll();
  RemoveChild(&m_imgBackground);
  for (CItemConvene& item : m_Items) GetView().RemoveChild(&item);
}

void CUserConvene::InitUserConvene() {
  AddChildAt(&m_imgBackground, 0);
  m_imgBackground.LoadResource("circus\\user\\white.png");
  ScrollCreate("circus\\croll_1", NEngine::SCROLL_VERTICAL, false);
  for (int i = 0; i < kRows; ++i) {
    CItemConvene& item = m_Items[i];
    GetView().AddChild(&item);
    item.InitItemConvene();
    // Rows are 20 pixels apart, starting at y 1, so row 3 sits at y 61.
    item._SetPos(SPoint(1, kRowHeight * static_cast<float>(i) + 1));
    item.ClearItem();
  }
}

void CUserConvene::PermuteWndMode(unsigned char mode) {
  float height = 0;
  if (mode == 1) {
    height = 141;
  } else if (mode == 2) {
    height = 80;
  } else {
    return;
  }
  m_imgBackground._SetSize(SSize(199, height));
  _SetSize(SSize(199, height));
}

void CUserConvene::AddUser(const char* name, int32_t rank, int32_t score, int32_t category, bool out) {
  // A name already listed, compared byte for byte, adds nothing. The category given is stored as
  // it stands, not recomputed.
  if (FindUser(name)) return;
  // When the list is full, nothing is added and the re-lay is skipped.
  if (!InsertUser(-1, name, rank, score, category, out)) return;
  UpdateClient();
}

tagConveneUser* CUserConvene::InsertUser(int32_t index, const char* name, int32_t rank, int32_t score,
                                         int32_t category, bool out) {
  const int count = m_Users.GetSize();
  if (count >= kMaxUsers) return nullptr;
  if (index != -1 && (index < 0 || index > count)) return nullptr;
  tagConveneUser* user = new tagConveneUser;
  // An index equal to count also appends, so 0..count are all accepted; -1 is only a shorthand for
  // the end.
  if (index == -1 || index == count) {
    m_Users.Add(user);
  } else {
    m_Users.InsertAt(index, user);
  }
  user->nRank = rank;
  user->strName = name ? name : "";
  user->nScore = score;
  user->nCategory = category;
  user->cbOut = out ? 1 : 0;
  return user;
}

void CUserConvene::ModifyUser(const char* name, int32_t rank, int32_t score, bool out) {
  tagConveneUser* user = FindUser(name);
  if (!user) return;
  user->nRank = rank;
  user->strName = name;
  user->nScore = score;
  user->cbOut = out ? 1 : 0;
  // The category is worked out again from the name, so the record follows the current table-mate
  // list.
  user->nCategory = GetUserCategory(name);
}

tagConveneUser* CUserConvene::FindUser(const char* name) const {
  for (int i = 0; i < m_Users.GetSize(); ++i) {
    if (SameName(m_Users.GetAt(i)->strName, name)) return m_Users.GetAt(i);
  }
  return nullptr;
}

tagConveneUser* CUserConvene::FindUserNoCase(const char* name) const {
  for (int i = 0; i < m_Users.GetSize(); ++i) {
    if (SameNameNoCase(m_Users.GetAt(i)->strName.c_str(), name)) return m_Users.GetAt(i);
  }
  return nullptr;
}

int32_t CUserConvene::GetUserCategory(const char* name) const {
  // The nickname is checked first, so the player gets 0 even when also listed as a table mate.
  if (SameNameNoCase(name, g_GlobalUnit.m_szNickName)) return 0;
  for (int i = 0; i < m_TableUsers.GetSize(); ++i) {
    if (SameNameNoCase(name, m_TableUsers.GetAt(i)->c_str())) return 1;
  }
  return 2;
}

void CUserConvene::SetTableUsers(const std::vector<const char*>& names) {
  for (int i = 0; i < m_TableUsers.GetSize(); ++i) delete m_TableUsers.GetAt(i);
  m_TableUsers.RemoveAll();
  for (const char* name : names) {
    // Names beyond the 64th are dropped, and a null name is kept as an empty string.
    if (m_TableUsers.GetSize() >= kMaxTableUsers) break;
    m_TableUsers.Add(new BaseString(name ? name : ""));
  }
  // Every record's category is recomputed against the new list before the rows are refilled.
  for (int i = 0; i < m_Users.GetSize(); ++i) {
    tagConveneUser* user = m_Users.GetAt(i);
    user->nCategory = GetUserCategory(user->strName.c_str());
  }
  UpdateClient();
}

void CUserConvene::ClearUsers() {
  for (CItemConvene& item : m_Items) item.ClearItem();
  for (int i = 0; i < m_Users.GetSize(); ++i) delete m_Users.GetAt(i);
  m_Users.RemoveAll();
}

void CUserConvene::UpdateClient() {
  // The height is 20 per record plus one pixel: 10 records give 201.
  SetClientSize(SSize(0, kRowHeight * static_cast<float>(m_Users.GetSize()) + 1), false, SPoint(0, 0));
  FillRows();
}

int32_t CUserConvene::GetRemainCount() const {
  int32_t remain = 0;
  for (int i = 0; i < m_Users.GetSize(); ++i) remain += m_Users.GetAt(i)->cbOut == 0 ? 1 : 0;
  return remain;
}

NEngine::TResult CUserConvene::OnScrollChangedV(const NEngine::CEventArgs&) {
  FillRows();
  return NEngine::TR_HANDLED;
}

void CUserConvene::FillRows() {
  // All eight rows are blanked first, so rows past the end of the list show nothing.
  for (CItemConvene& item : m_Items) item.ClearItem();
  const float position = GetVScroll().GetViewPos();
  // The first record shown is the scroll position divided by the row height, rounded down. A
  // position of 45 starts at record 2 and shows records 2 to 8.
  int first = position > 0 ? static_cast<int>(position / kRowHeight) : 0;
  for (int row = 0; row < kShownRows; ++row, ++first) {
    const tagConveneUser* user = m_Users.GetAt(first);
    // A null from GetAt ends the filling early and leaves the remaining rows blank.
    if (!user) break;
    m_Items[row].SetItem(user->nRank, user->strName.c_str(), user->nScore, user->nCategory, user->cbOut != 0);
  }
}
