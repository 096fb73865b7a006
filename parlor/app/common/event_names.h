// The event names the lobby hooks and fires. Names the engine also defines are spelt as the
// engine spells them: events are matched by their text.
#pragma once

namespace lobby_events {

// The engine's mouse, connection and animation events.
constexpr char EVT_LCLICK[] = "EVT_LCLICK";
constexpr char EVT_LEAVE[] = "EVT_LEAVE";
constexpr char EVT_MOVE[] = "EVT_MOVE";
constexpr char EVT_LDOWN[] = "EVT_LDOWN";
constexpr char EVT_LUP[] = "EVT_LUP";
constexpr char EVT_HOVER[] = "EVT_HOVER";
constexpr char EVT_RUP[] = "EVT_RUP";
constexpr char SOCKET_CONNECT[] = "SOCKET_CONNECT";
constexpr char SOCKET_CLOSE[] = "SOCKET_CLOSE";
constexpr char SOCKET_TIME_OUT[] = "SOCKET_TIME_OUT";
constexpr char SOCKET_ACCEPT[] = "SOCKET_ACCEPT";
constexpr char CARTOON_COMPLETED[] = "CARTOON_COMPLETED";

// The lobby's own.
constexpr char UserItem[] = "UserItem";
constexpr char FLEX_Circus[] = "FLEX_Circus";
constexpr char EXIT_Circus[] = "EXIT_Circus";
constexpr char SGIN_Circus[] = "SGIN_Circus";
constexpr char GoOnCircus[] = "GoOnCircus";
constexpr char EventTten[] = "EventTten";
constexpr char FlexEventMovis[] = "FlexEventMovis";
constexpr char EVT_CLOSE_CIRCUS[] = "EVT_CLOSE_CIRCUS";
constexpr char ITEM_SELECT[] = "ITEM_SELECT";
constexpr char EVT_LCLICK_Tool[] = "EVT_LCLICK_Tool";
constexpr char SelectOPenAward[] = "SelectOPenAward";
constexpr char EventUserRegedit[] = "EventUserRegedit";
constexpr char ListExit[] = "ListExit";

}  // namespace lobby_events
