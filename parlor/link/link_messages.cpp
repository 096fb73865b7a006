/*
 * Pulls single fields out of the match hall's link messages. Each reader goes through FirstObject,
 * which checks every level before indexing it, so a wrongly shaped message gives false rather than
 * an exception from the JSON library.
 */
#include "parlor/link/link_messages.h"

namespace {

// args[0] when it is an object, else null.
const Json::Value* FirstObject(const Json::Value& message) {
  if (!message.isObject()) return nullptr;
  const Json::Value& args = message["args"];
  if (!args.isArray() || args.empty() || !args[0u].isObject()) return nullptr;
  return &args[0u];
}

bool ReadInt(const Json::Value& object, const char* name, int32_t* out) {
  // A missing member reads as null, which is not an int, so it is refused; isInt also refuses
  // numbers outside int32.
  const Json::Value& value = object[name];
  if (!value.isInt()) return false;
  *out = value.asInt();
  return true;
}

bool ReadInt64(const Json::Value& object, const char* name, int64_t* out) {
  const Json::Value& value = object[name];
  if (!value.isInt64()) return false;
  *out = value.asInt64();
  return true;
}

}  // namespace

bool ReadLinkMatch(const Json::Value& message, tagLinkMatch* out) {
  const Json::Value* match = FirstObject(message);
  if (!match || !out) return false;
  int32_t hallClose = 0;
  // A false return can leave out partly written, since nMatchID is set before the later checks.
  if (!ReadInt(*match, "matchID", &out->nMatchID)) return false;
  // The serial and the closing flag are optional: missing reads as 0, as the message library gives.
  if (match->isMember("itemSerial") && !ReadInt64(*match, "itemSerial", &out->llItemSerial)) return false;
  if (match->isMember("hallClose") && !ReadInt(*match, "hallClose", &hallClose)) return false;
  // Only the low 8 bits are kept, so 257 becomes 1. A missing itemSerial leaves the caller's
  // value, which is 0 for a fresh tagLinkMatch.
  out->cbHallClose = static_cast<uint8_t>(hallClose);
  return true;
}

bool ReadLinkSerial(const Json::Value& message, int64_t* serial) {
  const Json::Value* match = FirstObject(message);
  return match && serial && ReadInt64(*match, "itemSerial", serial);
}

bool ReadLinkPageKind(const Json::Value& message, int32_t* pageKind) {
  const Json::Value* page = FirstObject(message);
  return page && pageKind && ReadInt(*page, "openindex", pageKind);
}
