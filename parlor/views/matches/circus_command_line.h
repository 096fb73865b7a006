// The match hall's command line: "/" and the compact JSON text of an array of 29 values (with its
// final line feed), in the order the match hall reads them. Texts go as the lobby's GBK bytes.
//
// Value 16 carries the one-time link token of this start, which the match hall presents in its
// "Register" on the local link; the player's password and its digest never go on a command line,
// which other processes can read.
#pragma once

#include <cstdint>
#include <string>

#include "expand/global_sink.h"
#include "parlor/hall/matches/circus_records.h"

// What the lobby adds to the records: its local link, screen mode, configuration address, level
// progress and the token of this start.
struct tagCircusHost {
  uint16_t wLinkPort = 0;
  uint32_t dwLinkAddr = 0;  // IPv4 in network byte order
  uint8_t cbScreenMode = 1;
  const char* pszConfigUrl = "";
  uint32_t dwLevelInto = 0;
  uint32_t dwLevelSpan = 0;
  const char* pszLinkToken = "";
};

std::string MakeCircusCommandLine(const tagStartInfo& start, const tagCircusKind& kind, const tagGroupInfo& group,
                                  const tagLoginUser& user, const tagCircusHost& host);
