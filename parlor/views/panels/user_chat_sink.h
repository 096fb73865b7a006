// The chat view's service interface, which the room views ask the chat view for.
#pragma once

#include <cstdint>

#include "engine/net/unknown_ex.h"

// {D51870F8-1E5D-4DEC-993A-50BE7A8D6010}
constexpr GUID IID_IUserChatSink = {0xD51870F8, 0x1E5D, 0x4DEC, {0x99, 0x3A, 0x50, 0xBE, 0x7A, 0x8D, 0x60, 0x10}};

class IUserChatSink : public IUnknownEx {
 public:
  // Operation 3: flag 1 empties the chat output, flag 2 the input edit. True.
  virtual bool ClearChat(uint8_t flags) = 0;
  // Operation 4: appends "[sender]:text" to the chat output in the colour; false for a null
  // sender or a null or empty text.
  virtual bool InsertNotice(const char* sender, const char* text, uint32_t colour) = 0;
  // Operation 5: appends "[sender]对[receiver]说:text", or "[sender]说:text" without a receiver,
  // in the output's colour; false for a null or empty sender.
  virtual bool InsertChat(const char* sender, const char* receiver, const char* text) = 0;

 protected:
  ~IUserChatSink() = default;
};
