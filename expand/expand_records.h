// The records the lobby and Expand's windows exchange.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/base_string.h"

#pragma pack(push, 1)
// One entry of the player's bag; allocated by the caller from the shared heap and owned by the
// bag window once added.
struct tagPropOption {
  int32_t nItemID = -1;
  int32_t nCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagPropOption) == 8, "a bag entry is 8 bytes");

// The description of one kind of item (field names as the item file's element names).
struct tagStoreDesc {
  int32_t ID = 0;
  BaseString Name;
  uint8_t Type = 0;  // 3: a gift pack that opens at LevelLimited
  BaseString Describe;
  uint8_t IsShoping = 0;
  int16_t ImageIndex = 0;
  uint8_t IsPileing = 0;
  int64_t MaxPileCount = 0;
  uint8_t ColorType = 0;
  int32_t AvailTime = 0;
  int32_t LevelLimited = 0;
  BaseString Useinfo;
  int32_t Price = 0;
};

typedef std::map<int32_t, tagStoreDesc*> ItemTable;
typedef std::vector<tagPropOption*> UserBag;
typedef std::map<int32_t, int32_t> AttachmentMap;

// A mail's content as the lobby builds it from the server's reply.
struct tagStrEmailBuffer {
  int32_t nEmailID = -1;
  int32_t nValue = -1;
  BaseString strText[5];
  AttachmentMap mapAttachment;
};

// A mail to send, carried by the "SendEmail" event; attachments by ascending item id.
struct tagStrSendEmailBuffer {
  BaseString strText[3];
  AttachmentMap mapAttachment;
  BaseString strExtra;
};
