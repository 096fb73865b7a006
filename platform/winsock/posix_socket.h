// The system's socket calls behind Windows Sockets. Internal to platform/winsock: this header
// includes no system socket header, so it can sit beside winsock.h. Addresses are 16-byte
// Windows sockaddr_in images (the same layout as the system's); every failure reports a Windows
// Sockets error code.
#pragma once

#include <cstdint>
#include <vector>

namespace qvwin::detail::posix {

// Poll event bits as the loop's watch takes them.
extern const short kPollIn;
extern const short kPollOut;
extern const short kPollErr;
extern const short kPollHup;
extern const short kPollRdHup;

// The Windows Sockets code for the calling thread's errno.
int LastError();
int ErrnoToWsa(int error);

// Each returns -1 (and the code in *error) on failure.
int OpenSocket(int af, int type, int protocol, int* error);
int Close(int fd);
int SetNonBlocking(int fd, bool on, int* error);
int Bind(int fd, const void* address, int length, int* error);
int Listen(int fd, int backlog, int* error);
// On success fills the peer address (when address is given and *length >= 16; *length becomes 16).
int Accept(int fd, void* address, int* length, int* error);
// *inProgress is set when a non-blocking connect goes on in the background.
int Connect(int fd, const void* address, int length, bool* inProgress, int* error);
long Send(int fd, const void* data, long length, int windowsFlags, int* error);
long Recv(int fd, void* data, long length, int windowsFlags, int* error);
int Shutdown(int fd, int how, int* error);
int SetOption(int fd, int level, int name, const void* value, int length, int* error);
int GetOption(int fd, int level, int name, void* value, int* length, int* error);
int LocalAddress(int fd, void* address, int* length, int* error);
int PeerAddress(int fd, void* address, int* length, int* error);
// Bytes waiting to be read, or -1.
long Available(int fd, int* error);
// The pending socket error (SO_ERROR) as a Windows code, 0 when none.
int PendingError(int fd);

enum class ReadState { kData, kEndOfStream, kNothing, kError };
// Looks at the receive side without taking anything.
ReadState PeekReadState(int fd, int* error);

// IPv4 addresses of name, in network order. 0 or a Windows resolver error.
int ResolveIPv4(const char* name, std::vector<uint32_t>* addresses);
// The host's own name.
bool HostName(char* buffer, int size);
// Dotted text (Windows' forms: a, a.b, a.b.c, a.b.c.d; decimal, octal, hex) to a network-order
// address.
bool ParseIPv4(const char* text, uint32_t* address);

}  // namespace qvwin::detail::posix
