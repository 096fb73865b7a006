// The check of a game module's files in the program folder: "games\<stem>\<file>" for the
// module's ".dll", its picture pack (".enc" for the match games, ".mfd" for the others) and its
// sound pack ".aud", each compared with its digest in Games.xml. Module names come from server
// records, so only plain file names (letters, digits, '_', '-', '.') become paths.
#pragma once

#include <cstdint>

#include "gadgets/module_name.h"

// File states.
constexpr uint8_t kGameFileMissing = 1;
constexpr uint8_t kGameFileOutdated = 2;
constexpr uint8_t kGameFileCurrent = 3;

// Module state flags: 0 means ready.
constexpr uint8_t kModuleDllStale = 1;
constexpr uint8_t kModuleEncStale = 2;
constexpr uint8_t kModuleAudStale = 4;
constexpr uint8_t kModuleMfdStale = 8;

// Whether the module is one of the match games, whose picture pack is ".enc".
bool IsMatchGameModule(const char* name);
// The state of "%sgames\<stem>\<name>" of the program folder: missing (also for a null, empty or
// not plain name, or a path that does not fit), outdated, or current by Games.xml.
uint8_t CheckGameFile(const char* name);
