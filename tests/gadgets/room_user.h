// A room user holding its record, as the lobby's room code hands users to the user list: for the
// user list's tests, its benchmark and the demo.
#pragma once

#include <cstdio>
#include <cstring>

#include "gadgets/user_status.h"

namespace qvtest {

class RoomUser : public IUserStatus {
 public:
  RoomUser(int32_t id, const char* nickname, int32_t money) {
    std::memset(&data, 0, sizeof data);
    data.lUserID = id;
    std::snprintf(data.szNickName, sizeof data.szNickName, "%s", nickname);
    data.lMoney = money;
  }
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID&, DWORD) override { return nullptr; }
  uint8_t GetUserType() override { return 1; }
  uint8_t GetUserOrder() override { return data.cbFigureIndex; }
  uint8_t GetUserStatus() override { return data.cbUserStatus; }
  int32_t GetUserID() override { return data.lUserID; }
  const char* GetNickName() override { return data.szNickName; }
  int32_t GetGameCount() override { return data.lWinCount + data.lLostCount + data.lDrawCount + data.lFleeCount; }
  tagUserData* GetUserData() override { return &data; }
  void SetUserScore(const int32_t*) override {}
  void SetUserStatus(const tagUserSeat*) override {}

  tagUserData data;
};

}  // namespace qvtest
