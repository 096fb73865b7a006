// What a game-client plug-in offers the match hall. The plug-in is a library
// "games\<name>\<name>.dll" of the program folder with one export:
//
//     extern "C" IGameClient* CreateGameClient(const GUID& id, DWORD version);
//
// which answers IID_IGameClient with INTERFACE_VERSION. The match hall then asks the client for
// its view (CreateInterface with IID_IGameView), registers the library's packs ("<name>.enc"
// for pictures, when present, and the sound pack "<name>"), and calls Initialize with its stage
// (an IUnknownEx: ask it for ICircusStage and IExpandSocket) and the window mode (1 normal,
// 2 small). Everything runs on the user-interface thread. Release ends the client; the library
// is unloaded right after, so the client unhooks its messages and removes its view first.
// The slot orders are part of the plug-in interface.
#pragma once

#include "tourney/plugin/interface_version.h"

// {4B4AA1CA-8BC5-4210-AE5A-A559BED9093C}
constexpr GUID IID_IGameClient = {0x4B4AA1CA, 0x8BC5, 0x4210, {0xAE, 0x5A, 0xA5, 0x59, 0xBE, 0xD9, 0x09, 0x3C}};
// {99BE7008-4DE7-4EE2-9E1D-6906A437965C}
constexpr GUID IID_IGameView = {0x99BE7008, 0x4DE7, 0x4EE2, {0x9E, 0x1D, 0x69, 0x06, 0xA4, 0x37, 0x96, 0x5C}};

class IGameView : public IUnknownEx {
 public:
  // Lays the view out for window mode 1 (normal) or 2 (small).
  virtual bool PermuteWndMode(unsigned char mode) = 0;
  virtual void ShowGameView(bool show) = 0;
  // The player's rank among the contestants, and their number.
  virtual void SetUserRank(int rank, int count) = 0;

 protected:
  ~IGameView() = default;
};

class IGameClient : public IUnknownEx {
 public:
  // The client's view for IID_IGameView; null for another id or an unaccepted version.
  virtual IGameView* CreateInterface(const GUID& id, DWORD version) = 0;
  virtual bool Initialize(IUnknownEx* stage, int wndMode) = 0;

 protected:
  ~IGameClient() = default;
};

// The library's one export.
typedef IGameClient* (*PFN_CreateGameClient)(const GUID& id, DWORD version);
constexpr char kCreateGameClientExport[] = "CreateGameClient";
