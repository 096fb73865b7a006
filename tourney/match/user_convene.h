// The contestant list of the player's group: every contestant as a record (rank, name, score,
// category, out), shown through eight row elements refilled as the list scrolls. The player's
// own line and the table mates' lines have backgrounds of their own. The list holds at most
// kMaxUsers records: a server cannot make it grow without end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/visuals/image.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "tourney/match/item_convene.h"

struct tagConveneUser {
  int32_t nRank = 0;
  BaseString strName;
  int32_t nScore = 0;
  // 0 the player, 1 at the player's table, 2 other.
  int32_t nCategory = 2;
  uint8_t cbOut = 0;
};

class CUserConvene : public NEngine::CScrollCtrlEx {
 public:
  static constexpr int kRows = 8;
  // Rows that show contestants; the last row stays empty.
  static constexpr int kShownRows = 7;
  static constexpr float kRowHeight = 20;
  static constexpr int kMaxUsers = 4096;
  static constexpr int kMaxTableUsers = 64;

  CUserConvene();
  ~CUserConvene() override;
  CUserConvene(const CUserConvene&) = delete;
  CUserConvene& operator=(const CUserConvene&) = delete;

  void InitUserConvene();
  // Mode 1 (normal window) 199 x 141, mode 2 (small window) 199 x 80; others change nothing.
  void PermuteWndMode(unsigned char mode);
  // Appends a contestant unless one of that name (byte for byte) is listed, and re-lays the list.
  void AddUser(const char* name, int32_t rank, int32_t score, int32_t category, bool out);
  // Appends at -1 or the end, else inserts before index; null when the list is full or the index
  // lies outside it.
  tagConveneUser* InsertUser(int32_t index, const char* name, int32_t rank, int32_t score, int32_t category, bool out);
  // Changes the first record of that name and recomputes its category; the caller re-lays.
  void ModifyUser(const char* name, int32_t rank, int32_t score, bool out);
  tagConveneUser* FindUser(const char* name) const;
  tagConveneUser* FindUserNoCase(const char* name) const;
  // 0 the player's nickname, 1 a table mate's, 2 anyone else (letter case ignored).
  int32_t GetUserCategory(const char* name) const;
  void SetTableUsers(const std::vector<const char*>& names);
  void ClearUsers();
  void UpdateClient();
  int32_t GetRemainCount() const;

  int32_t GetUserCount() const { return m_Users.GetSize(); }
  tagConveneUser* GetUser(int32_t index) const { return m_Users.GetAt(index); }
  CItemConvene& GetRow(int index) { return m_Items[index]; }

 protected:
  NEngine::TResult OnScrollChangedV(const NEngine::CEventArgs& args) override;

 private:
  void FillRows();

  NEngine::CDxImage m_imgBackground;
  CItemConvene m_Items[kRows];
  CSafePtrArray<tagConveneUser> m_Users;
  CSafePtrArray<BaseString> m_TableUsers;
};
