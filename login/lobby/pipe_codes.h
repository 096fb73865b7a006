// The blocks Login and the lobby exchange over the channel "IPC_QV": the 98-byte account record
// and the codes. A block's key is main code | sub code << 16.
#pragma once

#include "platform/win32/kernel/types.h"

// The account record (98 bytes, each text zero-terminated), in userinfo.db, in the hand-over
// block and in the lobby's reply.
struct AccountOption {
  char szAccount[32];
  char szPassword[33];  // zero when not remembered; always zero in the hand-over and on disk
  char szPassMD5[33];   // the password's MD5 as 32 lower-case hexadecimal digits (hand-over only)
};
static_assert(sizeof(AccountOption) == 98, "the account record is 98 bytes");

// Login to the lobby.
constexpr WORD PIPE_MAIN_LOGIN = 200;
constexpr WORD SUB_LOGIN_ACCOUNT = 1;
constexpr WORD SUB_LOGIN_SHOW = 2;
constexpr WORD SUB_LOGIN_CANCEL = 3;
constexpr WORD SUB_LOGIN_SWAP = 4;
constexpr WORD SUB_LOGIN_GUEST = 5;

// The lobby to Login.
constexpr WORD PIPE_MAIN_HALL = 100;
constexpr WORD SUB_HALL_CONNECT_FAIL = 2;
constexpr WORD SUB_HALL_LOGIN_OK = 3;
constexpr WORD SUB_HALL_MAINTAIN = 4;
constexpr WORD SUB_HALL_ELSEWHERE = 5;
constexpr WORD SUB_HALL_BAD_PASSWORD = 32;
constexpr WORD SUB_HALL_GUEST_CLOSED = 33;
constexpr WORD SUB_HALL_SERVER_BUSY = 35;
constexpr WORD SUB_HALL_TIMEOUT = 36;

constexpr UINT WM_PIPE_CREATED = 1073;
constexpr UINT WM_PIPE_NOTIFY = 1074;

// The size of the views Login maps, and so of its blocks.
constexpr DWORD kPipeViewBytes = 2046;
constexpr DWORD kPipeHeadBytes = 8;
