// The lobby's cursors: resources 102 to 109 of the program, and the cursor table that maps the
// lobby's cursor keys to them.
#pragma once

#include <cstdint>

// One entry of the cursor table ([flag_cusor] of config.ini fills it).
struct tagCursorEntry {
  uint16_t wCursorID;
  uint16_t wKey;
};

constexpr uint16_t kFirstLobbyCursor = 102;
constexpr uint16_t kLastLobbyCursor = 109;
constexpr int kCursorTableSize = 18;

// Registers the program's cursor resources 102 to 109 (whole .cur files, each its own colour).
void RegisterLobbyCursors();
// The .cur file of one of the lobby's cursors.
const unsigned char* LobbyCursorFile(uint16_t id, unsigned* size);
