// The system's side of Windows Sockets: the only file of the layer that includes the system's
// socket headers.
#include "platform/winsock/posix_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvwin::detail::posix {

// Copied from poll.h here so that callers can use the bits without including any system header.
const short kPollIn = POLLIN;
const short kPollOut = POLLOUT;
const short kPollErr = POLLERR;
const short kPollHup = POLLHUP;
const short kPollRdHup = POLLRDHUP;

namespace {

// Windows' option levels and names, as the layer's callers pass them.
constexpr int kWinSolSocket = 0xffff;
constexpr int kWinIpprotoTcp = 6;
constexpr int kWinSoReuseAddr = 0x0004;
constexpr int kWinSoKeepAlive = 0x0008;
constexpr int kWinSoLinger = 0x0080;
constexpr int kWinSoSndBuf = 0x1001;
constexpr int kWinSoRcvBuf = 0x1002;
constexpr int kWinSoError = 0x1007;
constexpr int kWinSoType = 0x1008;
constexpr int kWinTcpNoDelay = 0x0001;
// Windows Sockets error codes that this file reports itself rather than through ErrnoToWsa.
constexpr int kWsaEfault = 10014;
constexpr int kWsaEinval = 10022;
constexpr int kWsaEafnosupport = 10047;
constexpr int kWsaEnoprotoopt = 10042;

// Stores the Windows code and returns -1, the failure value of every int and long call in this
// file.
int Fail(int* error, int code) {
  *error = code;
  return -1;
}

// Must run straight after the failing system call, before anything else can change errno.
int FailErrno(int* error) { return Fail(error, LastError()); }

int MapFlags(int windowsFlags) {
  // MSG_NOSIGNAL is always set, so a send to a closed peer returns EPIPE (reported as 10054)
  // instead of raising SIGPIPE.
  int flags = MSG_NOSIGNAL;
  // Only Windows' MSG_OOB (0x1) and MSG_PEEK (0x2) bits are carried over; any other bit is
  // dropped.
  if (windowsFlags & 0x1) flags |= MSG_OOB;
  if (windowsFlags & 0x2) flags |= MSG_PEEK;
  return flags;
}

// The caller's 16-byte Windows image into the system's record. Only IPv4.
bool ToSystem(const void* address, int length, sockaddr_in* out, int* error) {
  // A longer image is accepted, but only its first 16 bytes are used.
  if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) {
    *error = kWsaEfault;
    return false;
  }
  std::memcpy(out, address, sizeof *out);
  uint16_t family;
  // The family is the image's first two bytes, compared with the system's AF_INET value.
  std::memcpy(&family, address, sizeof family);
  if (family != AF_INET) {
    *error = kWsaEafnosupport;
    return false;
  }
  out->sin_family = AF_INET;
  return true;
}

bool FromSystem(const sockaddr_in& in, void* address, int* length, int* error) {
  // *length goes in as the caller's buffer size and must be at least 16; on success it comes back
  // as 16.
  if (address == nullptr || length == nullptr || *length < static_cast<int>(sizeof in)) {
    *error = kWsaEfault;
    return false;
  }
  sockaddr_in copy = in;
  std::memcpy(address, &copy, sizeof copy);
  *length = sizeof copy;
  return true;
}

// Only these seven socket-level options and TCP_NODELAY are translated; for anything else the
// callers fail with WSAENOPROTOOPT before touching value.
bool MapOption(int level, int name, int* sysLevel, int* sysName) {
  if (level == kWinSolSocket) {
    *sysLevel = SOL_SOCKET;
    switch (name) {
      case kWinSoReuseAddr: *sysName = SO_REUSEADDR; return true;
      case kWinSoKeepAlive: *sysName = SO_KEEPALIVE; return true;
      case kWinSoLinger: *sysName = SO_LINGER; return true;
      case kWinSoSndBuf: *sysName = SO_SNDBUF; return true;
      case kWinSoRcvBuf: *sysName = SO_RCVBUF; return true;
      case kWinSoError: *sysName = SO_ERROR; return true;
      case kWinSoType: *sysName = SO_TYPE; return true;
      default: return false;
    }
  }
  if (level == kWinIpprotoTcp && name == kWinTcpNoDelay) {
    *sysLevel = IPPROTO_TCP;
    *sysName = TCP_NODELAY;
    return true;
  }
  return false;
}

}  // namespace

int ErrnoToWsa(int error) {
  switch (error) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10038;  // a handle that is no socket (any more)
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    // EAGAIN becomes WSAEWOULDBLOCK; EWOULDBLOCK has no case of its own because on Linux it has
    // the same value as EAGAIN.
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10035;  // a non-blocking connect answers would-block on Windows
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    // A write to a peer that has gone (EPIPE) is reported as a reset connection, like ECONNRESET.
    case ECONNRESET: case EPIPE: return 10054;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    // Any errno not listed becomes WSAEINVAL.
    default: return 10022;
  }
}

int LastError() { return ErrnoToWsa(errno); }

int OpenSocket(int af, int type, int protocol, int* error) {
  // Only IPv4 stream sockets are made: another family gives WSAEAFNOSUPPORT, another type 10044,
  // and a protocol other than 0 or TCP 10043.
  if (af != AF_INET) return Fail(error, kWsaEafnosupport);
  if (type != SOCK_STREAM) return Fail(error, 10044);
  if (protocol != 0 && protocol != IPPROTO_TCP) return Fail(error, 10043);
  // SOCK_CLOEXEC keeps the descriptor from passing into programs started with exec.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  return fd < 0 ? FailErrno(error) : fd;
}

int Close(int fd) { return ::close(fd); }

int SetNonBlocking(int fd, bool on, int* error) {
  // Reads the current status flags and changes only O_NONBLOCK, so other flags stay as they were.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return FailErrno(error);
  if (::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) < 0) return FailErrno(error);
  return 0;
}

int Bind(int fd, const void* address, int length, int* error) {
  sockaddr_in in;
  if (!ToSystem(address, length, &in, error)) return -1;
  // The system is given the size of its own record, not the caller's length.
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) < 0 ? FailErrno(error) : 0;
}

int Listen(int fd, int backlog, int* error) { return ::listen(fd, backlog) < 0 ? FailErrno(error) : 0; }

int Accept(int fd, void* address, int* length, int* error) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  const int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&in), &size, SOCK_CLOEXEC);
  if (accepted < 0) return FailErrno(error);
  // When the peer address cannot be handed back, the new connection is closed, so the caller never
  // holds a descriptor it was not told about; with a null address, length is not used.
  if (address != nullptr && !FromSystem(in, address, length, error)) {
    ::close(accepted);
    return -1;
  }
  return accepted;
}

int Connect(int fd, const void* address, int length, bool* inProgress, int* error) {
  *inProgress = false;
  sockaddr_in in;
  if (!ToSystem(address, length, &in, error)) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return 0;
  // A background connect still returns -1, with *error set to 10035 (would-block) and *inProgress
  // true, so the caller can tell it apart from a real failure.
  if (errno == EINPROGRESS) *inProgress = true;
  return FailErrno(error);
}

long Send(int fd, const void* data, long length, int windowsFlags, int* error) {
  const ssize_t sent = ::send(fd, data, static_cast<size_t>(length), MapFlags(windowsFlags));
  return sent < 0 ? FailErrno(error) : static_cast<long>(sent);
}

long Recv(int fd, void* data, long length, int windowsFlags, int* error) {
  // MSG_NOSIGNAL applies only to sending, so it is removed here.
  const ssize_t got = ::recv(fd, data, static_cast<size_t>(length), MapFlags(windowsFlags) & ~MSG_NOSIGNAL);
  return got < 0 ? FailErrno(error) : static_cast<long>(got);
}

int Shutdown(int fd, int how, int* error) {
  // Windows' 0, 1 and 2 (receive, send, both) map to the system's values; any other value fails
  // with WSAEINVAL.
  const int sysHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : how == 2 ? SHUT_RDWR : -1;
  if (sysHow < 0) return Fail(error, kWsaEinval);
  return ::shutdown(fd, sysHow) < 0 ? FailErrno(error) : 0;
}

int SetOption(int fd, int level, int name, const void* value, int length, int* error) {
  int sysLevel, sysName;
  if (!MapOption(level, name, &sysLevel, &sysName)) return Fail(error, kWsaEnoprotoopt);
  if (value == nullptr) return Fail(error, kWsaEfault);
  if (sysName == SO_LINGER && sysLevel == SOL_SOCKET) {
    // Windows' linger is two 16-bit fields, on/off and seconds; {1, 30} becomes a system linger
    // that is on with 30 seconds.
    if (length < 4) return Fail(error, kWsaEfault);
    uint16_t parts[2];
    std::memcpy(parts, value, sizeof parts);
    const ::linger sys{parts[0] != 0, parts[1]};
    return ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &sys, sizeof sys) < 0 ? FailErrno(error) : 0;
  }
  // Every other mapped option takes an int; a longer buffer is accepted and only its first int is
  // read.
  if (length < static_cast<int>(sizeof(int))) return Fail(error, kWsaEfault);
  int number;
  std::memcpy(&number, value, sizeof number);
  return ::setsockopt(fd, sysLevel, sysName, &number, sizeof number) < 0 ? FailErrno(error) : 0;
}

int GetOption(int fd, int level, int name, void* value, int* length, int* error) {
  int sysLevel, sysName;
  if (!MapOption(level, name, &sysLevel, &sysName)) return Fail(error, kWsaEnoprotoopt);
  if (value == nullptr || length == nullptr) return Fail(error, kWsaEfault);
  if (sysName == SO_LINGER && sysLevel == SOL_SOCKET) {
    if (*length < 4) return Fail(error, kWsaEfault);
    ::linger sys{};
    socklen_t size = sizeof sys;
    if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &sys, &size) < 0) return FailErrno(error);
    // Converted back to two 16-bit fields; the seconds are cut to 16 bits.
    const uint16_t parts[2] = {static_cast<uint16_t>(sys.l_onoff != 0), static_cast<uint16_t>(sys.l_linger)};
    std::memcpy(value, parts, sizeof parts);
    *length = sizeof parts;
    return 0;
  }
  if (*length < static_cast<int>(sizeof(int))) return Fail(error, kWsaEfault);
  int number = 0;
  socklen_t size = sizeof number;
  if (::getsockopt(fd, sysLevel, sysName, &number, &size) < 0) return FailErrno(error);
  // SO_ERROR holds an errno, so callers get a Windows code: ECONNREFUSED becomes 10061.
  if (sysLevel == SOL_SOCKET && sysName == SO_ERROR) number = ErrnoToWsa(number);
  // The system reports twice the size it was given (its own bookkeeping); Windows reports what
  // was set.
  if (sysLevel == SOL_SOCKET && (sysName == SO_SNDBUF || sysName == SO_RCVBUF)) number /= 2;
  std::memcpy(value, &number, sizeof number);
  *length = sizeof number;
  return 0;
}

int LocalAddress(int fd, void* address, int* length, int* error) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size) < 0) return FailErrno(error);
  // The caller's buffer is checked only after the system call, and a buffer that is too small
  // fails with WSAEFAULT.
  return FromSystem(in, address, length, error) ? 0 : -1;
}

int PeerAddress(int fd, void* address, int* length, int* error) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&in), &size) < 0) return FailErrno(error);
  return FromSystem(in, address, length, error) ? 0 : -1;
}

long Available(int fd, int* error) {
  int count = 0;
  // FIONREAD gives the bytes now waiting in the receive buffer.
  if (::ioctl(fd, FIONREAD, &count) < 0) return FailErrno(error);
  return count;
}

int PendingError(int fd) {
  int pending = 0;
  socklen_t size = sizeof pending;
  // When getsockopt fails, the code of that failure is returned in place of the pending error.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) < 0) return LastError();
  return ErrnoToWsa(pending);
}

ReadState PeekReadState(int fd, int* error) {
  char byte;
  // MSG_DONTWAIT keeps the peek from blocking even on a blocking socket, and MSG_PEEK leaves the
  // byte queued for the next Recv.
  const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got > 0) return ReadState::kData;
  // A read of 0 bytes on a stream means the peer has finished sending.
  if (got == 0) return ReadState::kEndOfStream;
  // Being interrupted counts as nothing to read, not as an error.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return ReadState::kNothing;
  *error = LastError();
  return ReadState::kError;
}

int ResolveIPv4(const char* name, std::vector<uint32_t>* addresses) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Only the host part is resolved; the hints restrict results to IPv4 stream entries.
  const int status = ::getaddrinfo(name, nullptr, &hints, &found);
  if (status != 0) {
    switch (status) {
      case EAI_AGAIN: return 11002;  // WSATRY_AGAIN
      case EAI_FAIL: case EAI_MEMORY: case EAI_SYSTEM: return 11003;  // WSANO_RECOVERY
      case EAI_NODATA: return 11004;  // WSANO_DATA
      default: return 11001;  // WSAHOST_NOT_FOUND
    }
  }
  for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    // Entries that are not IPv4 or are too short to hold an IPv4 address are skipped.
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    // Repeated addresses are kept once, in the order first seen; new ones are appended to whatever
    // *addresses already holds.
    for (uint32_t known : *addresses) seen = seen || known == address;
    if (!seen) addresses->push_back(address);
  }
  ::freeaddrinfo(found);
  // A successful lookup that yields no IPv4 address reports WSANO_DATA (11004).
  return addresses->empty() ? 11004 : 0;
}

bool HostName(char* buffer, int size) {
  // gethostname need not terminate a name it had to cut short, so the last byte is forced to a
  // terminator: with size 256 the name is at most 255 characters.
  if (size <= 0 || ::gethostname(buffer, static_cast<size_t>(size)) != 0) return false;
  buffer[size - 1] = '\0';
  return true;
}

bool ParseIPv4(const char* text, uint32_t* address) {
  if (text == nullptr) return false;
  ::in_addr parsed{};
  if (::inet_aton(text, &parsed) == 0) return false;
  *address = parsed.s_addr;
  return true;
}

}  // namespace qvwin::detail::posix
