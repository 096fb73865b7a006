// Protecting secrets for the current user (Windows' data protection, DPAPI).
//
// Implemented: CryptProtectData and CryptUnprotectData. The data is sealed with AES-256-GCM under
// a key of the user: 32 random bytes in the file "protect.key" of the folder
// "$XDG_CONFIG_HOME/qv" (or "$HOME/.config/qv"), made on first use with the folder readable only
// by the user (0700) and the file too (0600). A key file that another user owns or that others
// may read or write is not used: both calls then fail with ERROR_ACCESS_DENIED, rather than
// seal a secret that others could open. The optional entropy is bound to the sealed block
// (it must be given again to unseal it). A block sealed by another key, changed or cut fails
// with ERROR_INVALID_DATA. Output buffers come from LocalAlloc's heap: free them with LocalFree.
// The description is kept in the block and handed back by CryptUnprotectData when asked for
// (LocalFree it too).
// Not implemented: the desktop's secret service (the key always lives in the key file), prompt
// structures (ignored), machine-wide protection (CRYPTPROTECT_LOCAL_MACHINE fails with
// ERROR_INVALID_PARAMETER), the W forms of descriptions.
#pragma once

#include "platform/win32/types.h"

struct DATA_BLOB {
  DWORD cbData;
  BYTE* pbData;
};
typedef DATA_BLOB* PDATA_BLOB;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1u
#define CRYPTPROTECT_LOCAL_MACHINE 0x4u

BOOL CryptProtectData(DATA_BLOB* dataIn, LPCSTR description, DATA_BLOB* optionalEntropy, PVOID reserved,
                      PVOID promptStruct, DWORD flags, DATA_BLOB* dataOut);
BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPSTR* description, DATA_BLOB* optionalEntropy, PVOID reserved,
                        PVOID promptStruct, DWORD flags, DATA_BLOB* dataOut);
