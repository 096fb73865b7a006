// The contract between the lobby and the sign-up component (Depict.dll): its one export
// "CreateSpanCircus", the two interfaces it hands out and the match record the lobby fills.
// Both interfaces are plain abstract classes, handed over without interface identifiers.
#pragma once

#include <cstdint>

#include "depict/item_depict.h"
#include "platform/win32/kernel/types.h"

#pragma pack(push, 1)
// One match as the lobby hands it over; copied whole by the component.
struct tagSignMatchInfo {
  uint16_t wServerPort;
  uint16_t wKindID;
  int32_t nSignCount;
  uint16_t wMatchType;
  uint16_t wDuration;
  int32_t nMatchID;
  char szServerAddr[260];
  int32_t nMinPlayers;
  int32_t nMaxPlayers;  // negative: no upper limit
  char szMatchName[512];
  char szStartTime[512];
  char szEnterFor[256];  // JSON array of [condition id, count]
  int32_t nPlayingCount;
  char szSignAccount[32];
  char szSignKey[33];
  int32_t nButtonState;
  uint16_t wGroupState;  // 3: starts at szStartTime; 0xFFFF: no state
  char szNickName[32];
  uint8_t bGuest;
  uint8_t bContinue;
  int32_t nPageFlag;
};
#pragma pack(pop)
static_assert(sizeof(tagSignMatchInfo) == 1677, "the match record is byte-packed");

// The sign-up window, in this operation order.
class ISignCircus {
 public:
  virtual bool IsValid() = 0;
  virtual bool ShowSign(int showCommand) = 0;
  // Keeps account and key for the component's own login message, closes an open connection and
  // connects to host:port; false when the connection cannot be started.
  virtual bool Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
                       uint8_t flag) = 0;
  virtual bool SetMatchInfo(const tagSignMatchInfo* match) = 0;
  virtual bool SetItemSink(IItemDepict* sink) = 0;
  virtual bool SetSignText(const char* text) = 0;
  // The MD5 digest of text as 32 lower-case hexadecimal characters and a zero into out (33
  // bytes); false for a null text or buffer.
  virtual bool MakeMD5(const char* text, char* out) = 0;

 protected:
  ~ISignCircus() = default;
};

// The component's application object, in this operation order.
class ISpanCircus {
 public:
  virtual bool DestroySign() = 0;
  virtual ISignCircus* GetSignCircus() = 0;

 protected:
  ~ISpanCircus() = default;
};

// The export's name and type.
constexpr char kCreateSpanCircusName[] = "CreateSpanCircus";
typedef ISpanCircus* (*CreateSpanCircusFunc)(HWND owner);
