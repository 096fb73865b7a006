// The lobby's end of the shared-memory channel to Login: a named mapping that holds one message
// block (pipe_block.h), a hidden child window of class "PIPEINFO" that receives the
// notifications, and the sink every received block is handed to. Both ends write the block and
// post WM_PIPE_NOTIFY to the other end's window; the codes inside are the lobby's and Login's
// business.
#pragma once

#include "engine/net/thread_lock.h"
#include "engine/net/unknown_ex.h"
#include "engine/net/window_class.h"
#include "platform/win32/user/window.h"

// {4F76CF7B-DF01-474E-8B79-8F1D1C5D26A2}
constexpr GUID IID_IPipeSocket = {0x4F76CF7B, 0xDF01, 0x474E, {0x8B, 0x79, 0x8F, 0x1D, 0x1C, 0x5D, 0x26, 0xA2}};
// {D9DD4869-28E1-4C19-9191-310030306CF5}
constexpr GUID IID_IPipeSink = {0xD9DD4869, 0x28E1, 0x4C19, {0x91, 0x91, 0x31, 0x00, 0x30, 0x30, 0x6C, 0xF5}};

// Posted with wParam 0 and lParam 0: to Login's window once the mapping and the "PIPEINFO"
// window exist, and by a writer to the other end's window after each block.
constexpr UINT WM_PIPE_CREATED = 1073;
constexpr UINT WM_PIPE_NOTIFY = 1074;

// The size of the mapping this end creates. Login creates a smaller one (2046 bytes) when it
// comes first, and then that one is used.
constexpr DWORD kPipeMappingSize = 153600;

class IPipeSocket : public IUnknownEx {
 public:
  virtual bool SendData(WORD main, WORD sub, void* data, WORD size) = 0;
  virtual bool SendData(WORD main, WORD sub) = 0;

 protected:
  ~IPipeSocket() = default;
};

class IPipeSink : public IUnknownEx {
 public:
  // command = main | sub << 16; data and size cover the block's data. The result is not used.
  virtual bool OnPipeData(DWORD command, const void* data, int size) = 0;

 protected:
  ~IPipeSink() = default;
};

class CPipingSocket : public IPipeSocket {
 public:
  CPipingSocket();
  CPipingSocket(const CPipingSocket&) = delete;
  CPipingSocket& operator=(const CPipingSocket&) = delete;

  // A live object; Linux cannot probe memory, so this is true for every object that exists.
  bool IsValid() override;
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool SendData(WORD main, WORD sub, void* data, WORD size) override;
  bool SendData(WORD main, WORD sub) override;
  // Destroys the "PIPEINFO" window; the mapping goes with PipeDestory, which the owner calls first.
  virtual ~CPipingSocket();
  virtual bool SetPipeSink(IUnknownEx* sink);
  virtual bool OnPipeNotify(UINT wParam, LONG lParam);
  virtual bool PipeDestory(const char* name);
  virtual bool PipeCreate(const char* name, HWND peer, HWND parent);

  // Whether the channel was made with the peer's window to announce itself to.
  bool HasPeer() const { return m_hPeerWnd != nullptr; }
  // Handles the notifications the peer posted that wait in the queue now, ahead of the loop.
  void TakeNotifications();

  // The window procedure of the class "PIPEINFO".
  static LRESULT CALLBACK MessageNet(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND m_hPipeWnd;
  HWND m_hPeerWnd;
  void* m_pMapView;
  HANDLE m_hFileMap;
  IPipeSink* m_pPipeSink;
  CThreadLock m_ThreadLock;
};

// The "PIPEINFO" class, registered for the executable while Engine loads and unregistered when
// it unloads.
const CWindowClass& PipeWindowClass();
