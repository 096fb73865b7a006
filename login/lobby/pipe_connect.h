// Login's end of the channel to the lobby: the named mapping "IPC_QV" holds one block at its
// start (u16 total size, u16 reserved, u16 main code, u16 sub code, then the data); a writer
// posts WM_PIPE_NOTIFY to the other end's window after each block.
#pragma once

#include "login/core/thread_lock.h"
#include "login/lobby/pipe_codes.h"

class IConnectSink {
 public:
  // code: main code in the low 16 bits, sub code in the high 16 bits.
  virtual void OnConnectData(DWORD code, const void* data, int size) = 0;

 protected:
  virtual ~IConnectSink() = default;
};

class CPipeConnect {
 public:
  CPipeConnect() = default;
  virtual ~CPipeConnect();
  CPipeConnect(const CPipeConnect&) = delete;
  CPipeConnect& operator=(const CPipeConnect&) = delete;

  virtual bool ClearTargetWnd();
  virtual bool SetTargetWnd(HWND* window);
  virtual bool SetConnectSink(IConnectSink* sink);
  virtual bool IsConnected();
  // Reads the block at the mapping's start and hands it to the sink; a total below the head or
  // beyond the view is not a block and is dropped. False without a mapping or sink.
  virtual bool OnPipeNotify();
  // Opens the named mapping, creating 2046 bytes when none exists; "IPC通道创建失败" when
  // neither works.
  virtual bool OpenChannel(const char* name);
  virtual bool CloseChannel(const char* name);
  virtual void SendData(WORD main, WORD sub, const void* data, WORD size);
  virtual void SendData(WORD main, WORD sub);

  HWND TargetWnd() const { return m_hTargetWnd; }

 private:
  HWND m_hTargetWnd = nullptr;
  void* m_pMapView = nullptr;
  HANDLE m_hFileMap = nullptr;
  NLogin::CThreadLock m_ThreadLock;
  IConnectSink* m_pSink = nullptr;
};
