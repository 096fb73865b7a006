// The match hall's messages on the local link as the lobby reads them: each "args" is an array
// whose first element is an object. Reading never throws: a message whose values are missing or
// of the wrong type is refused whole (false), and the caller logs it.
#pragma once

#include <cstdint>

#include <json/value.h>

// What "UnRegister" says of the match the player left. The route it names (routeIP, servPort) is
// not kept: the lobby withdraws on its own route for the match.
struct tagLinkMatch {
  int32_t nMatchID = 0;
  int64_t llItemSerial = 0;
  uint8_t cbHallClose = 0;
};

// "UnRegister": args[0] {"matchID", "itemSerial", "hallClose", ...}.
bool ReadLinkMatch(const Json::Value& message, tagLinkMatch* out);
// "ExitCircus": args[0] {"itemSerial"}.
bool ReadLinkSerial(const Json::Value& message, int64_t* serial);
// "OpenIndexUml": args[0] {"openindex"}.
bool ReadLinkPageKind(const Json::Value& message, int32_t* pageKind);
