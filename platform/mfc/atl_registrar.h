// ATL's registrar: registry scripts (".rgs") applied to the registry (registry.h).
//
// Implemented: CRegObject with AddReplacement ("%NAME%" in the script becomes the text given;
// "%%" is a '%'), ClearReplacements, StringRegister/StringUnregister (a script's text) and
// ResourceRegister/ResourceUnregister (a script in a resource of the module whose file is named,
// the running program or a loaded library). Scripts are GBK text in the registrar's syntax: the
// roots HKCU/HKEY_CURRENT_USER and HKLM/HKEY_LOCAL_MACHINE, keys with NoRemove, ForceRemove or
// Delete before their names, a key's default value ("= s 'text'"), and values
// "val <name> = s 'text'" (REG_SZ), "= d <number>" (REG_DWORD, decimal or 0x hexadecimal, also
// quoted) and "= b <hex digits>" (REG_BINARY); names and texts bare or in single quotes (''
// inside quotes is one quote).
// Register creates every key (ForceRemove first removes the key with all it holds; Delete only
// removes it) and sets the values. Unregister removes every key not marked NoRemove with all it
// holds, and in NoRemove keys only the values the script lists and the keys below.
// A script that cannot be read is refused whole (E_FAIL) before anything changes; a missing
// replacement is such an error.
// Not implemented: the wide (OLE) text forms (texts here are in the ANSI code page), other
// roots, REG_MULTI_SZ, FileRegister, the registrar's COM object.
#pragma once

#include <map>
#include <string>

#include "platform/d3d9/unknown.h"
#include "platform/win32/kernel/types.h"

class CRegObject {
 public:
  HRESULT AddReplacement(LPCSTR key, LPCSTR item);
  HRESULT ClearReplacements();
  HRESULT StringRegister(LPCSTR script);
  HRESULT StringUnregister(LPCSTR script);
  HRESULT ResourceRegister(LPCSTR resourceFile, UINT id, LPCSTR type);
  HRESULT ResourceUnregister(LPCSTR resourceFile, UINT id, LPCSTR type);

 private:
  HRESULT Apply(const std::string& script, bool reg);
  HRESULT ApplyResource(LPCSTR resourceFile, UINT id, LPCSTR type, bool reg);

  std::map<std::string, std::string> m_replacements;  // by upper-case name
};
