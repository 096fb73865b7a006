// The sign-up server's one reply, "enterForGameResult", read into the lobby's start block, and
// the notice each refusal is shown with.
#pragma once

#include <cstdint>

#include <json/value.h>

#include "depict/sign_records.h"

// The result codes of a reply.
constexpr int32_t kSignDone = 1;
constexpr int32_t kSignBusy = 1306;
constexpr int32_t kWithdrawDone = 1307;

struct tagSignReply {
  int32_t nResult = 0;
  tagStartInfo StartInfo;
};

// Reads "args" of the message: [0] result, [1] match id, [2] item serial, [5] game port and
// [7] kind id always, and for result 1 also [3] start value, [4] game host and [6] login token.
// A value that is missing counts as 0 or empty. False when the reply cannot be taken: arguments
// that are not a list, a value of the wrong kind or out of its range, or a game host or login
// token too long for the start block.
bool ReadSignReply(const Json::Value& message, tagSignReply* reply);

// The notice of a result that is refused (every result but 1 and 1307): its caption and text.
// Codes without a text of their own get the general text with the code. False for 1 and 1307.
// `buffer` receives the general text (at least 96 bytes).
bool SignRefusalNotice(int32_t result, const char** caption, const char** text, char* buffer, size_t size);

// Whether the refusal also hides the lobby's entering status (every sign-up refusal; not the
// withdrawal refusals 1308 and 1309).
bool RefusalEndsEnterStatus(int32_t result);
