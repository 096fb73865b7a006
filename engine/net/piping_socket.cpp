/*
 * Runs the lobby's end of the channel. PipeCreate makes the hidden "PIPEINFO" window, which holds
 * this object in its user data, and opens the named mapping. SendData maps the mapping, writes one
 * block, unmaps it and notifies the peer. The peer's notification reaches MessageNet, which calls
 * OnPipeNotify to copy the block out for the sink. A view is held only inside one call, so
 * m_pMapView is null between calls.
 */
#include "engine/net/piping_socket.h"

#include <vector>

#include "engine/net/pipe_block.h"
#include "platform/win32/kernel/files/file_mapping.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/messages.h"

namespace {

// How many bytes a view lets us touch: the whole region the system reports for it.
size_t ViewSize(const void* view) {
  MEMORY_BASIC_INFORMATION info{};
  // 0 when the query fails, and then ReadPipeHead and WritePipeBlock refuse every block.
  if (VirtualQuery(view, &info, sizeof info) != sizeof info) return 0;
  return static_cast<size_t>(info.RegionSize);
}

}  // namespace

const CWindowClass& PipeWindowClass() {
  // A function-local static, built on the first call and shared by every object.
  static const CWindowClass windowClass("PIPEINFO", &CPipingSocket::MessageNet);
  return windowClass;
}

CPipingSocket::CPipingSocket()
    : m_hPipeWnd(nullptr), m_hPeerWnd(nullptr), m_pMapView(nullptr), m_hFileMap(nullptr), m_pPipeSink(nullptr) {}

CPipingSocket::~CPipingSocket() {
  if (m_hPipeWnd != nullptr) {
    // A message still queued must not reach an object that is gone.
    SetWindowLongPtrA(m_hPipeWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hPipeWnd);
    m_hPipeWnd = nullptr;
  }
}

bool CPipingSocket::IsValid() { return true; }

bool CPipingSocket::Release() {
  // IsValid is always true here, so the object is always deleted and must not be touched
  // afterwards.
  if (IsValid()) delete this;
  return true;
}

void* CPipingSocket::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IPipeSocket)) return static_cast<IPipeSocket*>(this);
  if (InterfaceMatches(id, version, IID_IUnknownEx)) return static_cast<IUnknownEx*>(this);
  return nullptr;
}

bool CPipingSocket::SetPipeSink(IUnknownEx* sink) {
  // Cleared first, so a sink that does not answer IID_IPipeSink leaves no earlier sink behind.
  m_pPipeSink = nullptr;
  if (sink != nullptr) m_pPipeSink = static_cast<IPipeSink*>(sink->QueryInterface(IID_IPipeSink, kInterfaceVersion));
  return m_pPipeSink != nullptr;
}

bool CPipingSocket::PipeCreate(const char* name, HWND peer, HWND parent) {
  if (peer == nullptr || name == nullptr || name[0] == '\0') return false;
  // A channel made again replaces the window and mapping of the earlier one.
  if (m_hPipeWnd != nullptr) {
    SetWindowLongPtrA(m_hPipeWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hPipeWnd);
    m_hPipeWnd = nullptr;
  }
  // Releases any view and mapping of the earlier channel; PipeDestory does not use the name.
  PipeDestory(name);
  m_hPipeWnd = CreateWindowExA(0, "PIPEINFO", "PIPEINFO", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                               PipeWindowClass().GetInstance(), nullptr);
  if (m_hPipeWnd == nullptr) {
    MessageBoxA(nullptr, "Pipe窗口创建失败", "Pipe窗口创建失败", MB_OK);
    return false;
  }
  // Set only after the window exists; a WM_PIPE_NOTIFY handled before this finds no owner and is
  // dropped.
  SetWindowLongPtrA(m_hPipeWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // An existing mapping (Login may have made it first) is handed back as it is and used.
  m_hFileMap = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kPipeMappingSize, name);
  if (m_hFileMap == nullptr) m_hFileMap = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (m_hFileMap == nullptr) {
    MessageBoxA(nullptr, "创建映射地址错误", "创建映射地址错误", MB_OK);
    return false;
  }
  m_hPeerWnd = peer;
  // Posted only once both the window and the mapping exist, so the peer's first block finds an end
  // that can read it.
  PostMessageA(m_hPeerWnd, WM_PIPE_CREATED, 0, 0);
  return true;
}

bool CPipingSocket::PipeDestory(const char*) {
  if (m_pMapView != nullptr) {
    UnmapViewOfFile(m_pMapView);
    m_pMapView = nullptr;
  }
  if (m_hFileMap != nullptr) {
    CloseHandle(m_hFileMap);
    m_hFileMap = nullptr;
  }
  return true;
}

bool CPipingSocket::SendData(WORD main, WORD sub, void* data, WORD size) {
  if (m_hPeerWnd == nullptr || m_hFileMap == nullptr) return false;
  m_pMapView = MapViewOfFile(m_hFileMap, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (m_pMapView == nullptr) {
    MessageBoxA(nullptr, "映射地址错误", "数据发送", MB_OK);
    return false;
  }
  // A block that does not fit the mapping (a small one made by the peer) is not sent.
  const size_t written = WritePipeBlock(m_pMapView, ViewSize(m_pMapView), main, sub, data, size);
  UnmapViewOfFile(m_pMapView);
  m_pMapView = nullptr;
  // Also false for a total past 16 bits, and then the peer is not notified.
  if (written == 0) return false;
  PostMessageA(m_hPeerWnd, WM_PIPE_NOTIFY, 0, 0);
  return true;
}

bool CPipingSocket::SendData(WORD main, WORD sub) { return SendData(main, sub, nullptr, 0); }

bool CPipingSocket::OnPipeNotify(UINT, LONG) {
  // Serialises notifications on this object, since each one uses the shared m_pMapView.
  CThreadSafe guard(&m_ThreadLock);
  if (m_hFileMap != nullptr) m_pMapView = MapViewOfFile(m_hFileMap, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (m_pMapView == nullptr || m_pPipeSink == nullptr) {
    if (m_pMapView != nullptr) {
      UnmapViewOfFile(m_pMapView);
      m_pMapView = nullptr;
    }
    MessageBoxA(nullptr, "ERROR_INVALID_HANDLE", "数据接收", MB_OK);
    return false;
  }
  // The peer wrote the block: its total is checked against the view before it is trusted.
  tagPipeHead head{};
  std::vector<uint8_t> block;
  const bool valid = ReadPipeHead(m_pMapView, ViewSize(m_pMapView), &head);
  if (valid) {
    const auto* bytes = static_cast<const uint8_t*>(m_pMapView);
    // Copied out before unmapping, so the sink reads bytes the peer cannot overwrite meanwhile: a
    // total of 20 hands the sink the 12 bytes from offset 8.
    block.assign(bytes, bytes + head.wPacketSize);
  }
  UnmapViewOfFile(m_pMapView);
  m_pMapView = nullptr;
  if (!valid) return false;
  // With main 1 and sub 2, the sink sees the command 0x00020001.
  m_pPipeSink->OnPipeData(PipeCommand(head), block.data() + kPipeHeadSize,
                          static_cast<int>(head.wPacketSize - kPipeHeadSize));
  return true;
}

// Takes only WM_PIPE_NOTIFY for this window; every other message stays queued for the loop.
void CPipingSocket::TakeNotifications() {
  if (m_hPipeWnd == nullptr) return;
  MSG msg;
  while (PeekMessageA(&msg, m_hPipeWnd, WM_PIPE_NOTIFY, WM_PIPE_NOTIFY, PM_REMOVE)) DispatchMessageA(&msg);
}

LRESULT CALLBACK CPipingSocket::MessageNet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PIPE_NOTIFY) {
    // Null once the destructor or a new PipeCreate has cleared the user data, and the notification
    // is then dropped.
    auto* owner = reinterpret_cast<CPipingSocket*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (owner != nullptr) owner->OnPipeNotify(static_cast<UINT>(wParam), static_cast<LONG>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
