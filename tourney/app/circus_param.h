// The match hall's command line: "/" and the JSON array of 29 values the lobby writes for one
// match (its link, the game server, the player, the match and its route server, the game module,
// the screen mode and the caption).
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// Values [0] to [13] and [17] of the command line; the others go straight to the global state.
struct tagCircusParam {
  uint8_t cbGender;       // [0]
  uint8_t cbReserved;     // [1]
  uint16_t wKindValue;    // [2], must not be 0
  uint16_t wLinkPort;     // [3], the lobby's local listener
  uint16_t wGamePort;     // [4]
  uint16_t wKindID;       // [5], must not be 0
  int64_t lItemSerial;    // [6]
  uint16_t wConnectCode;  // [7]
  int32_t nLevel;         // [8]
  uint32_t dwLinkAddr;    // [9], IPv4 in network byte order
  char szGameHost[260];   // [10]
  char szAccount[32];     // [11]
  char szLoginToken[33];  // [12]
  char szGameName[32];    // [13]
  char szFaceSpec[260];   // [17]
};
#pragma pack(pop)

// The number of values the lobby writes, and the reader takes.
constexpr unsigned kCircusParamCount = 29;

// Reads the text after the first '/' of the command line as the 29 values (values after them are
// left alone): fills the record and the global state (g_GlobalUnit) and checks the versions of
// "Tourney.exe" and "Parlor.exe" in the current folder. False, with a log line saying why, when
// the command line has no '/', is not a JSON array of at least 29 values,
// holds a value of the wrong type (the JSON library's box says so), a text that does not fit its
// field, a port outside 1..65535, a link token that is not 32 hexadecimal digits, or fails the
// version check (its box) or the validity rule (account, login token and game name non-empty;
// kind value, link port, game port, kind id and link address non-zero).
bool ReadCircusParam(const char* commandLine, tagCircusParam& param);
