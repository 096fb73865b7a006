// The engine's event names. Every translation unit that includes this header builds its own
// copies, so a constant is ready before any later static object of that unit uses it; names are
// compared by their text, never by the identity of these objects.
#pragma once

#include "engine/base/base_string.h"

namespace NEngine {

// Connections (CExpandSocket).
static const BaseString SOCKET_CLOSE("SOCKET_CLOSE");
static const BaseString SOCKET_CONNECT("SOCKET_CONNECT");
static const BaseString SOCKET_ACCEPT("SOCKET_ACCEPT");
static const BaseString SOCKET_TIME_OUT("SOCKET_TIME_OUT");

// Elements (CDxElement).
static const BaseString EVT_LDBLCLK("EVT_LDBLCLK");
static const BaseString EVT_LCLICK("EVT_LCLICK");
static const BaseString EVT_LDOWN("EVT_LDOWN");
static const BaseString EVT_LUP("EVT_LUP");
static const BaseString EVT_MDOWN("EVT_MDOWN");
static const BaseString EVT_MUP("EVT_MUP");
static const BaseString EVT_RDOWN("EVT_RDOWN");
static const BaseString EVT_RUP("EVT_RUP");
static const BaseString EVT_MOVE("EVT_MOVE");
static const BaseString EVT_WHEEL("EVT_WHEEL");
static const BaseString EVT_HOVER("EVT_HOVER");
static const BaseString EVT_LEAVE("EVT_LEAVE");
static const BaseString EVT_DRAG_MOVE("EVT_DRAG_MOVE");
static const BaseString EVT_KEYDOWN("EVT_KEYDOWN");
static const BaseString EVT_KEYUP("EVT_KEYUP");

// Scroll views (CScrollCtrlEx).
static const BaseString SCROLL_CHANGED_V("SCROLL_CHANGED_V");
static const BaseString SCROLL_CHANGED_H("SCROLL_CHANGED_H");

// Frame animation (CCartoonEx).
static const BaseString CARTOON_COMPLETED("CARTOON_COMPLETED");

// Worker threads (CClientThread); fired on the worker thread itself.
static const BaseString EVT_ON_RUN("EVT_ON_RUN");

}  // namespace NEngine
