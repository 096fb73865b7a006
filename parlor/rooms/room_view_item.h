// The view of one open game room: its table grid, its users and its own connection to the room's
// game server. The dispatcher creates at most one, initialises it from a room record, connects
// it, and closes and deletes it when the room is left. It offers four interfaces to a hosted game
// client; the lobby loads none, so whatever needs one does nothing and the room's state stays 2
// (no game running).
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/net/expand_socket.h"
#include "parlor/rooms/idler_records.h"
#include "parlor/rooms/room_interfaces.h"
#include "parlor/rooms/tables/frame_table.h"
#include "parlor/rooms/tables/table_interfaces.h"
#include "parlor/rooms/user_manager.h"

class COutControl;
class CUserInfoView;
class IUserChatSink;

// What the room keeps of its room record and game record.
struct tagRoomData {
  uint16_t wKindID;
  uint16_t wServerPort;
  uint16_t wRoomID;
  uint32_t dwServerAddr;  // inet_addr order
  char szModuleName[64];
  char szGameName[64];
  char szRoomName[64];
};

class CRoomViewItem : public NEngine::CDxContainer,
                      public NEngine::CGameTimer,
                      public IRoomViewItem,
                      public ITableControlSink,
                      public IPetControlSink,
                      public IRoomTable {
 public:
  // The room's only timer: releases a hosted client after it left.
  static constexpr WORD kClientTimer = 5;
  // The state with no game running, the only one the lobby sets.
  static constexpr uint32_t kStateIdle = 2;

  CRoomViewItem();
  ~CRoomViewItem() override;
  CRoomViewItem(const CRoomViewItem&) = delete;
  CRoomViewItem& operator=(const CRoomViewItem&) = delete;

  // IUnknownEx (shared by the four interfaces).
  bool IsValid() override { return true; }
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;

  // IRoomViewItem.
  bool IsGameIdle() override;
  bool ConnectServer() override;
  bool CloseRoom() override;

  // ITableControlSink.
  bool ReservedSink3() override { return true; }
  bool ReservedSink4() override { return true; }
  bool ReservedSink5() override { return true; }
  bool ReservedSink6() override { return true; }
  uint8_t* GetScreenModeRef(uint8_t refresh) override;
  IUserStatus* GetSeatUser(uint16_t table, uint16_t chair) override;
  bool ShowRoomMessage(const char* text, const char* caption, uint8_t style) override;
  bool OnUserChanged(int32_t uid, int32_t value, uint32_t flags) override;
  bool OnGameExit(bool show, uint32_t reserved, const char* text) override;
  bool SendData(uint16_t, uint16_t, const void*, uint16_t) override { return true; }
  bool SendCommand(uint16_t, uint16_t) override { return true; }

  // IPetControlSink.
  bool ReservedPet3() override { return true; }
  bool ReservedPet4() override { return true; }
  bool ReservedPet5() override { return true; }
  bool ReservedPet6() override { return true; }
  bool ReservedPet7() override { return true; }
  bool ReservedPet8() override { return true; }

  // IRoomTable: the seat is asked of the game server, which the lobby does not speak to; with
  // the service state 0 nothing happens. True.
  bool SitDown(uint16_t table, uint16_t chair) override;

  // The hall's chat view, which InitRoom asks for the chat sink and the user list.
  void SetChatView(CUserInfoView* chatView) { m_pChatView = chatView; }
  // The chat sink InitRoom took from the chat view: where the room's game client shows chat lines.
  IUserChatSink* GetUserChatSink() const { return m_pUserChatSink; }
  // The user list InitRoom took from the chat view: where the room's users are listed.
  IUserInfoSink* GetUserInfoSink() const { return m_pUserInfoSink; }
  bool InitRoom(const tagGameRoom* record);
  virtual void ApplyScreenMode(uint8_t mode);
  // Only view mode 64 concerns the room: step 1 enters it, 2 leaves it.
  virtual void ChangeViewMode(uint8_t step, uint8_t mode);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  NEngine::TResult OnAgreeLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnRefuseLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnRequestLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnConfirmLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnForceLeave(const NEngine::CEventArgs& args);

  // The open room, or null: the dispatcher's current room.
  static CRoomViewItem* CurrentRoom();

  CFrameTable& GetFrameTable() { return m_FrameTable; }
  CUserManager& GetUserManager() { return m_UserManager; }
  const tagRoomData& GetRoomData() const { return m_RoomData; }
  uint16_t GetHotKindID() const { return m_wHotKindID; }
  uint16_t GetHotGameID() const { return m_wHotGameID; }
  // The game the hot-room list shows once the room is left.
  void SetHotGame(uint16_t kindId, uint16_t gameId) { m_wHotKindID = kindId, m_wHotGameID = gameId; }
  uint32_t GetRoomState() const { return m_dwRoomState; }
  uint16_t GetOwnChair() const { return m_wOwnChair; }
  // The user's table, 0xFFFF while not seated.
  uint16_t GetOwnTable() const { return m_wOwnTable; }
  NEngine::CExpandSocket& GetClientSocket() { return m_ClientSocket; }

  // The global leave-game dialog; cleared by the global service object when it goes.
  COutControl* m_pOutControl = nullptr;
  // The hosted client's object and frame (null in the lobby).
  IUnknownEx* m_pClientObject = nullptr;
  IRoomClientFrame* m_pClientFrame = nullptr;

 private:
  // A hosted client's frame reports a game in progress.
  bool GameRunning();
  // Releases the hosted client and frees its module.
  void ReleaseClient();
  // The view change of leaving a game: leave the current view mode, enter 64.
  void ReturnToRoomView();
  void HookLeaveButtons(bool hook);
  void AnswerLeaveRequest(uint8_t answer);

  uint16_t m_wRequestTable = 0xFFFF;
  uint16_t m_wRequestChair = 0xFFFF;
  uint16_t m_wOwnTable = 0xFFFF;
  uint16_t m_wOwnSeat = 0xFFFF;
  uint16_t m_wOwnChair = 0xFFFF;
  HMODULE m_hClientModule = nullptr;
  tagRoomData m_RoomData;
  uint16_t m_wHotKindID = 0;
  uint16_t m_wHotGameID = 0;
  CFrameTable m_FrameTable;
  CUserManager m_UserManager;
  NEngine::CExpandSocket m_ClientSocket;
  uint32_t m_dwRoomState = kStateIdle;
  uint32_t m_dwServiceState = 0;
  int32_t m_nSeatUserID = 0;
  IUserInfoSink* m_pUserInfoSink = nullptr;
  IUserChatSink* m_pUserChatSink = nullptr;
  CUserInfoView* m_pChatView = nullptr;
  uint8_t m_cbScreenModeRef = 0;
};
