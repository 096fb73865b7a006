// The registry, kept as a per-user file store.
//
// Implemented: the roots HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE (both in the user's store: the
// suite writes nothing for other users), RegOpenKeyExA, RegCreateKeyExA (with the created/opened
// disposition), RegQueryValueExA (the size needed when no buffer is given, ERROR_MORE_DATA when
// it is too small), RegSetValueExA, RegDeleteValueA, RegDeleteKeyA (a key without subkeys),
// RegDeleteTreeA (a key with everything under it), RegCloseKey. Names come and go in GBK; key
// and value names match without regard to ASCII letter case, as on Windows.
// The store: a folder per key under QV_REGISTRY_DIR, else "$XDG_DATA_HOME/qvwin/registry", else
// "~/.local/share/qvwin/registry", with a folder per root ("HKEY_LOCAL_MACHINE",
// "HKEY_CURRENT_USER"); each value is a file "=<name>" in its key's folder holding the type
// (32 bits, little-endian) and the data. A value is written whole to a new file that then takes
// the old one's place, so a reader sees the old or the new value, never half of one.
// Not implemented: other roots, security and access checks (every access mask is accepted),
// volatile keys, enumeration, notifications, the W forms, key names beginning with '=', and
// locking between processes beyond the whole-file replacement of values.
#pragma once

#include <string>

#include "platform/win32/kernel/types.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define ERROR_MORE_DATA 234u

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, LPDWORD disposition);
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
LONG RegDeleteTreeA(HKEY key, LPCSTR subKey);
LONG RegCloseKey(HKEY key);

namespace qvwin::detail {

// The host folder of the store (not created).
std::string RegistryStoreFolder();

}  // namespace qvwin::detail
