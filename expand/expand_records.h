// The records the lobby and Expand's windows exchange, and the windows' own list records.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/base_string.h"

#pragma pack(push, 1)
// One entry of the player's bag; allocated by the caller from the shared heap and owned by the
// bag window once added.
struct tagPropOption {
  int32_t nItemID = -1;
  int32_t nCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagPropOption) == 8, "a bag entry is 8 bytes");

#pragma pack(push, 1)
// One pet on offer in the shop, or owned by the player (the pet controller's list).
struct tagPetOption {
  uint16_t wPrice;
  uint16_t wIconIndex;  // frame of the pet icon strip
  uint16_t wPetID;      // 0 to 5 for the pets the controller knows
  uint8_t cbReserved[4];
  char szName[16];  // zero-terminated GBK
};
#pragma pack(pop)
static_assert(sizeof(tagPetOption) == 26, "a pet record is 26 bytes");

// The description of one kind of item (field names as the item file's element names).
struct tagStoreDesc {
  int32_t ID = 0;
  BaseString Name;
  uint8_t Type = 0;  // 1 and 4 show a gold amount, 2 and 3 the description; 3: a gift pack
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

// A mail's content as the lobby builds it from the server's reply: strText holds header 1,
// header 2, the body, the extra text and header 3, in this order.
struct tagStrEmailBuffer {
  enum { HEADER_1 = 0, HEADER_2 = 1, BODY = 2, EXTRA = 3, HEADER_3 = 4 };
  int32_t nEmailID = -1;
  int32_t nValue = -1;  // hours left before the mail expires
  BaseString strText[5];
  AttachmentMap mapAttachment;
};

// A mail to send, carried by the "SendEmail" event: strText holds text 0, text 1 and the
// content; attachments by ascending item id; strExtra is text 3.
struct tagStrSendEmailBuffer {
  BaseString strText[3];
  AttachmentMap mapAttachment;
  BaseString strExtra;
};

// One listed mail, owned by the mail window's list.
struct tagStrEmail {
  uint8_t cbSelect = 0;
  uint32_t dwEmailID = 0;
  uint8_t cbState = 255;  // 0 unread, 1 read
  uint8_t cbFlag = 255;   // 0 official, 1 trading exchange, 2 customer service
  BaseString strTitle;
  tagStrEmailBuffer content;
};

// An offer of the exchange's buy page, owned by the page's list.
struct tagBuyOffer {
  int32_t nOfferID = 0;
  int32_t nItemID = 0;
  int32_t nCount = 0;
  int32_t nPrice = 0;
  BaseString strSeller;
  BaseString strText;
};

// One of the player's own offers, owned by the sell page's list.
struct tagOversellOffer {
  int32_t nOfferID = 0;
  int32_t nItemID = 0;
  int32_t nCount = 0;
  int32_t nPrice = 0;
  BaseString strText;
};
