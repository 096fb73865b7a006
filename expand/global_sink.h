// What Expand's windows call in the lobby: the lobby's service interface IGlobalSink and the
// logged-in player's record it hands out. The lobby implements the interface; Expand only holds
// a pointer to it.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// The logged-in player, byte-packed; zeroed at construction.
struct tagLoginUser {
  uint8_t cbGender;
  int32_t nLevel;
  uint8_t cbEnthrallment;
  char szFaceUrl[260];
  uint8_t cbTigerTime;
  int32_t nUid;
  double dTotalExper;
  int32_t nExper;
  int32_t nNextExper;
  int32_t nMoney;
  int32_t nQVGold;
  char szNickName[64];
  char szAccount[64];
  char szPassword[33];
  char szPassMD5[33];
  uint8_t cbGuest;
};
#pragma pack(pop)
static_assert(sizeof(tagLoginUser) == 490, "the user record is byte-packed");

// The lobby's services, in this slot order. Slots 2, 3, 5 and 6 have their bodies here.
class IGlobalSink {
 public:
  virtual const char* GetRootPath() = 0;
  virtual tagLoginUser* GetUserData() = 0;
  virtual int32_t GetUserID() {
    tagLoginUser* user = GetUserData();
    return user ? user->nUid : 0;
  }
  virtual bool Reserved3(uint32_t, uint32_t) { return true; }
  virtual bool HideTip() = 0;
  virtual bool Reserved5(uint32_t) { return true; }
  virtual bool Reserved6(uint32_t, uint32_t) { return true; }
  virtual bool ShowMessageBox(const char* text, const char* caption, uint8_t style, int32_t id) = 0;
  virtual void HideMessageBox(int32_t id) = 0;
  virtual bool ShowTip(const char* text, const char* heading, uint8_t mode) = 0;
  virtual bool ShowItemTip(const char* name, const char* text, const char* extra, uint8_t mode) = 0;
  virtual bool HideItemTip() = 0;
  virtual void* GetItemTable() = 0;
  virtual void* GetUserBag() = 0;
  virtual void SetToolCartoon(int32_t button, uint8_t flag) = 0;
  virtual bool OpenLogFile(const char* name) = 0;
  virtual void WriteLog(const char* text, uint8_t flags) = 0;
  virtual bool IsProcessRunning(const char* exeName) = 0;

 protected:
  ~IGlobalSink() = default;
};
