// The interface base of every service object of the suite: a validity test, a self-deleting
// release, and a query for the object's other interfaces by 16-byte interface id and version
// word. Hosts hand Engine's channel and download workers an IUnknownEx, and the workers ask it for
// their sinks; the match hall and its game plug-ins meet the same way, so the slot order and the
// ids are part of the interface between modules.
#pragma once

#include <cstring>

#include "platform/win32/kernel/types.h"

// The version word every caller passes to QueryInterface.
constexpr DWORD kInterfaceVersion = 0x01010100;

// {2FF04B93-01FB-4387-8086-B772CD14FDDD}: answered by every object with its primary interface.
constexpr GUID IID_IUnknownEx = {0x2FF04B93, 0x01FB, 0x4387, {0x80, 0x86, 0xB7, 0x72, 0xCD, 0x14, 0xFD, 0xDD}};

class IUnknownEx {
 public:
  // Whether Release may delete the object. Linux has no probe for readable and writable
  // memory, so implementations test for a live object; a dangling pointer stays undefined.
  virtual bool IsValid() = 0;
  // Deletes the object when IsValid holds; true.
  virtual bool Release() = 0;
  // The object's interface for `id`, or null. See InterfaceVersionAccepted for the version word.
  virtual void* QueryInterface(const GUID& id, DWORD version) = 0;

 protected:
  // Not virtual, to keep the three slots above first and alone: objects delete themselves
  // through Release, never through this interface.
  ~IUnknownEx() = default;
};

// Interface ids are equal when all 16 bytes are.
inline bool SameInterfaceId(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// A version word is accepted when each of its three high bytes is 1; the low byte is not
// compared, so 0x010101FF answers while 0x01010000 and 0x02010100 do not.
inline bool InterfaceVersionAccepted(DWORD version) { return (version & 0xFFFFFF00u) == 0x01010100u; }

// The test every QueryInterface makes for each id it answers.
inline bool InterfaceMatches(const GUID& requested, DWORD version, const GUID& answered) {
  return InterfaceVersionAccepted(version) && SameInterfaceId(requested, answered);
}
