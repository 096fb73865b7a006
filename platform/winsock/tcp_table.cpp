/*
 * GetExtendedTcpTable is answered from /proc/net/tcp and the /proc folders of processes.
 * ReadSocketRows turns each line of the kernel table into a Windows row plus the socket's inode.
 * SocketOwners maps each socket inode to a pid by reading the fd links of every process it can
 * open. The two are joined by inode. The buffer-size check comes before the owner scan, so a
 * sizing call with a null table never walks the process folders.
 */
#include "platform/winsock/tcp_table.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/winsock/winsock.h"

namespace {

// The inode is kept beside the row only to find the owner; it is not copied into the caller's
// table.
struct SocketRow {
  MIB_TCPROW_OWNER_PID row;
  unsigned long inode;
};

// The kernel's state numbers (include/net/tcp_states.h) as MIB_TCP_STATE values.
DWORD MibState(unsigned state) {
  // Indexed by the kernel's state number; index 0 is unused and yields 0, and, for example, kernel
  // state 10 gives MIB_TCP_STATE_LISTEN.
  static const DWORD kStates[] = {0,
                                  MIB_TCP_STATE_ESTAB,
                                  MIB_TCP_STATE_SYN_SENT,
                                  MIB_TCP_STATE_SYN_RCVD,
                                  MIB_TCP_STATE_FIN_WAIT1,
                                  MIB_TCP_STATE_FIN_WAIT2,
                                  MIB_TCP_STATE_TIME_WAIT,
                                  MIB_TCP_STATE_CLOSED,
                                  MIB_TCP_STATE_CLOSE_WAIT,
                                  MIB_TCP_STATE_LAST_ACK,
                                  MIB_TCP_STATE_LISTEN,
                                  MIB_TCP_STATE_CLOSING};
  // Any state number beyond the table is reported as closed.
  return state < sizeof kStates / sizeof kStates[0] ? kStates[state] : MIB_TCP_STATE_CLOSED;
}

// The rows of /proc/net/tcp: addresses as the kernel keeps them (network order in memory, so
// the printed word read back on this machine is the in_addr value), ports in host order.
std::vector<SocketRow> ReadSocketRows(bool withListeners) {
  std::vector<SocketRow> rows;
  FILE* file = std::fopen("/proc/net/tcp", "r");
  if (!file) return rows;
  char line[512];
  // The first line is the column header; a file without one yields no rows.
  if (!std::fgets(line, sizeof line, file)) {
    std::fclose(file);
    return rows;
  }
  while (std::fgets(line, sizeof line, file)) {
    unsigned localAddr = 0, localPort = 0, remoteAddr = 0, remotePort = 0, state = 0, uid = 0;
    unsigned long inode = 0;
    int timer = 0;
    unsigned long txQueue = 0, rxQueue = 0, when = 0, retransmits = 0, timeout = 0;
    // Fields in order: slot (skipped), local address:port, remote address:port, state,
    // transmit:receive queues, timer:expiry, retransmits, uid, timeout, inode. Any line that does
    // not give all 13 is skipped.
    if (std::sscanf(line, " %*d: %8X:%4X %8X:%4X %2X %lX:%lX %X:%lX %lX %u %lu %lu", &localAddr, &localPort,
                    &remoteAddr, &remotePort, &state, &txQueue, &rxQueue, &timer, &when, &retransmits, &uid,
                    &timeout, &inode) != 13) {
      continue;
    }
    const DWORD mibState = MibState(state);
    // TCP_TABLE_OWNER_PID_CONNECTIONS drops listening sockets.
    if (!withListeners && mibState == MIB_TCP_STATE_LISTEN) continue;
    SocketRow row{};
    row.row.dwState = mibState;
    row.row.dwLocalAddr = localAddr;
    // The parsed port is in host order; htons swaps it, so port 80 (0x0050) is stored as 0x5000.
    row.row.dwLocalPort = htons(static_cast<uint16_t>(localPort));
    row.row.dwRemoteAddr = remoteAddr;
    row.row.dwRemotePort = htons(static_cast<uint16_t>(remotePort));
    row.inode = inode;
    rows.push_back(row);
  }
  std::fclose(file);
  return rows;
}

// Socket inode -> the first process found holding it, among the processes we may look into.
std::map<unsigned long, DWORD> SocketOwners() {
  std::map<unsigned long, DWORD> owners;
  DIR* proc = opendir("/proc");
  if (!proc) return owners;
  while (dirent* process = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(process->d_name, &end, 10);
    // Only names that are whole positive numbers are processes; "self" parses to 0 and is skipped.
    if (pid <= 0 || *end != '\0') continue;
    const std::string folder = std::string("/proc/") + process->d_name + "/fd";
    DIR* fds = opendir(folder.c_str());
    // Folders that cannot be opened, such as other users' processes, are skipped, so their sockets
    // get no owner.
    if (!fds) continue;
    while (dirent* fd = readdir(fds)) {
      if (fd->d_name[0] == '.') continue;
      char target[64];
      // readlink does not terminate the text, so one byte is kept for the zero.
      const ssize_t length = readlink((folder + "/" + fd->d_name).c_str(), target, sizeof target - 1);
      if (length <= 0) continue;
      target[length] = '\0';
      unsigned long inode = 0;
      // emplace keeps the first pid found when several processes hold the same socket.
      if (std::sscanf(target, "socket:[%lu]", &inode) == 1) owners.emplace(inode, static_cast<DWORD>(pid));
    }
    closedir(fds);
  }
  closedir(proc);
  return owners;
}

}  // namespace

DWORD GetExtendedTcpTable(void* table, DWORD* size, BOOL, ULONG family, TCP_TABLE_CLASS tableClass, ULONG) {
  if (!size || family != AF_INET ||
      (tableClass != TCP_TABLE_OWNER_PID_CONNECTIONS && tableClass != TCP_TABLE_OWNER_PID_ALL)) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::vector<SocketRow> rows = ReadSocketRows(tableClass == TCP_TABLE_OWNER_PID_ALL);
  // The table struct already holds one row: with 3 rows, needed is 28 + 2 * 24 = 76 bytes, and an
  // empty table still needs 28.
  const size_t extra = rows.empty() ? 0 : rows.size() - 1;
  const DWORD needed = static_cast<DWORD>(sizeof(MIB_TCPTABLE_OWNER_PID) + extra * sizeof(MIB_TCPROW_OWNER_PID));
  if (!table || *size < needed) {
    *size = needed;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  // Owners are scanned only once the buffer is known to be large enough.
  const std::map<unsigned long, DWORD> owners = SocketOwners();
  auto* out = static_cast<MIB_TCPTABLE_OWNER_PID*>(table);
  out->dwNumEntries = static_cast<DWORD>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    out->table[i] = rows[i].row;
    const auto owner = owners.find(rows[i].inode);
    // A socket whose holder was not found gets pid 0.
    out->table[i].dwOwningPid = owner == owners.end() ? 0 : owner->second;
  }
  return NO_ERROR;
}
