// A list of users the match hall keeps for a game client. The slot order is part of the
// plug-in interface.
#pragma once

#include "tourney/plugin/interface_version.h"

// {6819F602-9FFB-455E-BF8E-33E088141DF1}
constexpr GUID IID_IUserManage = {0x6819F602, 0x9FFB, 0x455E, {0xBF, 0x8E, 0x33, 0xE0, 0x88, 0x14, 0x1D, 0xF1}};

struct tagManageUser;

class IUserManage : public IUnknownEx {
 public:
  virtual int GetUserCount() = 0;
  // Null for an index outside the list.
  virtual tagManageUser* GetUserAt(int index) = 0;
  // Takes the user out of the list, keeping the order of the others; true whether or not it was
  // there.
  virtual bool RemoveUser(tagManageUser* user) = 0;

 protected:
  ~IUserManage() = default;
};
