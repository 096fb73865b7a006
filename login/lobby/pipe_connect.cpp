/*
 * Moves blocks between Login and the lobby through one named shared mapping. OpenChannel must
 * succeed first, SetTargetWnd names the window told of each sent block, and SetConnectSink names
 * the receiver of each block read. SendData writes head and data at the view's start and posts
 * WM_PIPE_NOTIFY; OnPipeNotify copies the block out under the lock and hands it on. Every block
 * sits at offset 0, so a later block overwrites an unread one.
 */
#include "login/lobby/pipe_connect.h"

#include <cstring>

#include "platform/win32/kernel/files/file_mapping.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/messages.h"

// Releases any view and the mapping through the same locked path an explicit close uses.
CPipeConnect::~CPipeConnect() { CloseChannel(nullptr); }

bool CPipeConnect::ClearTargetWnd() {
  m_hTargetWnd = nullptr;
  return true;
}

// A null pointer or a null window is refused and the previous target is kept.
bool CPipeConnect::SetTargetWnd(HWND* window) {
  if (!window || !*window) return false;
  m_hTargetWnd = *window;
  return true;
}

bool CPipeConnect::SetConnectSink(IConnectSink* sink) {
  m_pSink = sink;
  return sink != nullptr;
}

// Only the target window counts; an open mapping alone is not a connection.
bool CPipeConnect::IsConnected() { return m_hTargetWnd != nullptr; }

bool CPipeConnect::OpenChannel(const char* name) {
  NLogin::CThreadLockHandle guard(&m_ThreadLock);
  // A second open keeps the mapping already held.
  if (m_hFileMap) return true;
  // The lobby makes its larger mapping first; it is opened as it is.
  m_hFileMap = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kPipeViewBytes, name);
  if (!m_hFileMap) m_hFileMap = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (!m_hFileMap) {
    MessageBoxA(nullptr, "IPC通道创建失败", "", MB_OK);
    return false;
  }
  return true;
}

bool CPipeConnect::CloseChannel(const char*) {
  NLogin::CThreadLockHandle guard(&m_ThreadLock);
  if (m_pMapView) {
    UnmapViewOfFile(m_pMapView);
    m_pMapView = nullptr;
  }
  if (m_hFileMap) {
    CloseHandle(m_hFileMap);
    m_hFileMap = nullptr;
  }
  return true;
}

void CPipeConnect::SendData(WORD main, WORD sub, const void* data, WORD size) {
  // At most 2046 - 8 = 2038 data bytes fit; a larger block, or one without a target window or
  // mapping, is dropped and nothing is posted.
  if (!m_hTargetWnd || !m_hFileMap || size > kPipeViewBytes - kPipeHeadBytes) return;
  auto* view = static_cast<unsigned char*>(MapViewOfFile(m_hFileMap, FILE_MAP_ALL_ACCESS, 0, 0, kPipeViewBytes));
  if (!view) {
    if (GetLastError() == ERROR_INVALID_HANDLE) MessageBoxA(nullptr, "句柄无效", "", MB_OK);
    return;
  }
  // For example, main 200, sub 1 and a 98-byte record give the total 106.
  const WORD head[4] = {static_cast<WORD>(kPipeHeadBytes + size), 0, main, sub};
  std::memcpy(view, head, sizeof head);
  if (size) std::memcpy(view + kPipeHeadBytes, data, size);
  UnmapViewOfFile(view);
  PostMessageA(m_hTargetWnd, WM_PIPE_NOTIFY, 0, 0);
}

void CPipeConnect::SendData(WORD main, WORD sub) { SendData(main, sub, nullptr, 0); }

bool CPipeConnect::OnPipeNotify() {
  if (!m_hFileMap) return false;
  unsigned char block[kPipeViewBytes];
  WORD total = 0;
  {
    NLogin::CThreadLockHandle guard(&m_ThreadLock);
    m_pMapView = MapViewOfFile(m_hFileMap, FILE_MAP_ALL_ACCESS, 0, 0, kPipeViewBytes);
    if (!m_pMapView) {
      if (GetLastError() == ERROR_INVALID_HANDLE) MessageBoxA(nullptr, "句柄无效", "", MB_OK);
      return false;
    }
    std::memcpy(&total, m_pMapView, sizeof total);
    // The peer wrote the total: only a block between the head and the view's end is one.
    if (total >= kPipeHeadBytes && total <= kPipeViewBytes) std::memcpy(block, m_pMapView, total);
    UnmapViewOfFile(m_pMapView);
    m_pMapView = nullptr;
  }
  // Checked again because a total rejected under the lock left the local block unfilled.
  if (total < kPipeHeadBytes || total > kPipeViewBytes || !m_pSink) return false;
  DWORD code = 0;
  // Bytes 4 to 7 hold main then sub, read as one little-endian DWORD: main 200, sub 1 give 200 | 1
  // << 16 = 65736. The sink gets a local copy of total - 8 bytes, outside the lock.
  std::memcpy(&code, block + 4, sizeof code);
  m_pSink->OnConnectData(code, block + kPipeHeadBytes, total - static_cast<int>(kPipeHeadBytes));
  return true;
}
