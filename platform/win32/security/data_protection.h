// Protecting secrets for the current user (Windows' data protection, DPAPI).
//
// Implemented: CryptProtectData and CryptUnprotectData. The data is sealed with AES-256-GCM under
// a key of the user, kept in one of two places:
// - the desktop's secret service (libsecret over the session bus), when one answers: 32 random
//   bytes stored there on first use (data_protection_secret_service.h says when a service
//   counts as answering; every exchange with it is bounded to a few seconds);
// - else the file "protect.key" of the folder "$XDG_CONFIG_HOME/qv" (or "$HOME/.config/qv"):
//   32 random bytes made on first use with the folder readable only by the user (0700) and the
//   file too (0600). A key file that another user owns or that others may read or write is not
//   used: both calls then fail with ERROR_ACCESS_DENIED, rather than seal a secret that others
//   could open.
// Each sealed block names where its key lives, and is opened with that key only. So:
// - a service that answers seals under its own key; a key file made before the service ran is
//   neither copied into it nor removed, and keeps opening what was sealed under it (a caller
//   that seals again moves its secret under the service's key);
// - where no service answers (a session without a desktop, a service gone), the key file seals,
//   and blocks sealed under the service's key fail with ERROR_ACCESS_DENIED until it answers
//   again;
// - when the service answers but no longer holds its key (the user cleared it), blocks sealed
//   under it fail with ERROR_INVALID_DATA, and the next seal stores a fresh key.
// The optional entropy is bound to the sealed block (it must be given again to unseal it). A
// block sealed by another key, changed or cut fails with ERROR_INVALID_DATA. Output buffers come
// from LocalAlloc's heap: free them with LocalFree. The description is kept in the block and
// handed back by CryptUnprotectData when asked for (LocalFree it too).
// Not implemented: prompt structures (ignored; the service is never asked to prompt beyond its
// own unlocking, which the bound cuts short), machine-wide protection (CRYPTPROTECT_LOCAL_MACHINE
// fails with ERROR_INVALID_PARAMETER), the W forms of descriptions.
#pragma once

#include "platform/win32/kernel/types.h"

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
