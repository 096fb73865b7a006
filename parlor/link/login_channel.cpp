#include "parlor/link/login_channel.h"

// The main code is the low 16 bits and the sub code the high 16 bits. Key 0x000100C8 with size 98
// is main 200, sub 1, and gives kAccount; with size 97 it gives kIgnored.
LoginCommand DecodeLoginCommand(DWORD key, int size) {
  if ((key & 0xFFFF) != kPipeMainLogin) return LoginCommand::kIgnored;
  switch (key >> 16) {
    case 1:
      return size == static_cast<int>(sizeof(AccountOption)) ? LoginCommand::kAccount : LoginCommand::kIgnored;
    case 2:
      return LoginCommand::kShow;
    case 3:
      return LoginCommand::kQuit;
    case 4:
      return LoginCommand::kSwap;
    case 5:
      return LoginCommand::kGuest;
    default:
      return LoginCommand::kIgnored;
  }
}
