// Host names and address texts.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/winsock/posix_socket.h"
#include "platform/winsock/winsock.h"

namespace {

// Windows keeps one host record per thread, valid until the thread's next call.
struct HostRecord {
  // Caps the returned list: a name that resolves to 20 addresses yields only its first 16.
  static constexpr int kMaxAddresses = 16;
  hostent host{};
  char name[256] = {};
  char* aliases[1] = {nullptr};
  uint32_t addresses[kMaxAddresses] = {};
  // Has one slot more than addresses, so the terminating null still fits when all 16 are used.
  char* addressList[kMaxAddresses + 1] = {};
};

}  // namespace

hostent* gethostbyname(const char* name) {
  // Being thread_local, the returned pointer is overwritten only by a later call on the same
  // thread.
  thread_local HostRecord record;
  char local[256];
  if (name == nullptr) {
    // A null name stands for the host's own name, which is then resolved like any other.
    if (!qvwin::detail::posix::HostName(local, sizeof local)) {
      WSASetLastError(WSANO_RECOVERY);
      return nullptr;
    }
    name = local;
  }
  const size_t length = std::strlen(name);
  // record.name holds 256 bytes with the terminator, so names of 1 to 255 characters pass; an
  // empty name reports host-not-found, a longer one WSAEFAULT.
  if (length == 0 || length >= sizeof record.name) {
    WSASetLastError(length == 0 ? WSAHOST_NOT_FOUND : WSAEFAULT);
    return nullptr;
  }
  std::vector<uint32_t> found;
  const int error = qvwin::detail::posix::ResolveIPv4(name, &found);
  if (error != 0) {
    WSASetLastError(error);
    return nullptr;
  }
  // The record is written only after resolution succeeds, so a failed call leaves the previous
  // result in place.
  std::memcpy(record.name, name, length + 1);
  const size_t count = found.size() < HostRecord::kMaxAddresses ? found.size() : HostRecord::kMaxAddresses;
  for (size_t i = 0; i < count; ++i) {
    record.addresses[i] = found[i];
    record.addressList[i] = reinterpret_cast<char*>(&record.addresses[i]);
  }
  record.addressList[count] = nullptr;
  record.host.h_name = record.name;
  record.host.h_aliases = record.aliases;
  record.host.h_addrtype = AF_INET;
  record.host.h_length = 4;
  record.host.h_addr_list = record.addressList;
  return &record.host;
}

ULONG inet_addr(const char* text) {
  uint32_t address;
  if (text == nullptr || !qvwin::detail::posix::ParseIPv4(text, &address)) return INADDR_NONE;
  return address;
}

char* inet_ntoa(in_addr address) {
  thread_local char text[16];
  // The low byte is printed first, which matches network order as held on a little-endian host:
  // 0x0100007F gives 127.0.0.1.
  const ULONG value = address.S_un.S_addr;
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(value & 0xff),
                static_cast<unsigned>((value >> 8) & 0xff), static_cast<unsigned>((value >> 16) & 0xff),
                static_cast<unsigned>(value >> 24));
  return text;
}
