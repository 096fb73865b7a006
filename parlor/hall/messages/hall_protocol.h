// The messages and connection events the hall handles, with the connection each comes on: the
// login connection, the hall connection or a match hall's local link. Each topic of the hall
// keeps its rows in its own file and is listed once in HallBindings (hall_protocol.cpp).
#pragma once

#include <vector>

#include "parlor/hall/hall_view_item.h"

enum class HallConnection { kLogin, kHall, kLink };

struct tagHallBinding {
  HallConnection connection;
  const char* name;
  CHallViewItem::ReplyHandler handler;
};

// The login's rows (hall_login.cpp).
std::vector<tagHallBinding> HallLoginBindings();

// The rows of every topic, in the order they are hooked.
std::vector<tagHallBinding> HallBindings();
