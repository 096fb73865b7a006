// The codes of the channel to Login as the lobby reads and writes them. Blocks carry a key of
// main code | sub code << 16; Login sends main 200, the lobby answers with main 100.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

// The account record Login hands over (98 bytes, each text zero-terminated).
struct AccountOption {
  char szAccount[32];
  char szPassword[33];
  char szPassMD5[33];
};
static_assert(sizeof(AccountOption) == 98, "the account record is 98 bytes");

// Main codes.
constexpr WORD kPipeMainLogin = 200;  // Login to the lobby
constexpr WORD kPipeMainHall = 100;   // the lobby to Login

// What a block from Login asks of the lobby.
enum class LoginCommand {
  kIgnored,  // another main code, a sub code outside 1 to 5, or an account of the wrong size
  kAccount,  // 1: the account record follows; log in with it
  kShow,     // 2: show the window and add the tray icon
  kQuit,     // 3: hide the window and end the loop
  kSwap,     // 4: put Login1.exe in place of Login.exe (hall timer 22)
  kGuest,    // 5: log in as a guest
};

LoginCommand DecodeLoginCommand(DWORD key, int size);

// The key of a block the lobby sends.
constexpr DWORD PipeKey(WORD main, WORD sub) { return main | static_cast<DWORD>(sub) << 16; }
