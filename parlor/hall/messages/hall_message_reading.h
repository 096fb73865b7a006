// How the hall's message handlers read a received message: args[i] by index, lists that may be
// missing, texts copied bounded into fixed fields. A value of the wrong type throws (the JSON
// library's own error, or CHallReplyRefused for what the library would accept but the lobby
// cannot hold); the guard around every handler turns that into the handler's error box.
#pragma once

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <json/value.h>

#include "engine/net/expand_socket.h"
#include "parlor/app/common/bounded_text.h"

class CHallReplyRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace hall_reading {

// The message's "args" (null when it has none).
inline const Json::Value& Args(const NEngine::SocketEvent& event) {
  static const Json::Value kNull;
  return event.m_Value.isObject() ? event.m_Value["args"] : kNull;
}

// A list value: null reads as empty; anything but an array is refused.
inline const Json::Value& List(const Json::Value& value) {
  if (!value.isNull() && !value.isArray()) throw CHallReplyRefused("a list is not an array");
  return value;
}

// Copies the text into out (size bytes), cut at a character boundary of the GBK text so that no
// half character is kept; a null value copies as empty. Returns false when it was cut.
inline bool CopyTextBounded(char* out, size_t size, const Json::Value& value) {
  const std::string text = value.isNull() ? std::string() : value.asString();
  size_t kept = parlor::CharacterBoundary(text.data(), text.size(), size - 1);
  // An embedded zero ends the text, as it would in the fixed field.
  kept = strnlen(text.c_str(), kept);
  std::memcpy(out, text.data(), kept);
  out[kept] = '\0';
  return kept == text.size();
}

template <size_t N>
bool ReadText(char (&out)[N], const Json::Value& value) {
  return CopyTextBounded(out, N, value);
}

// A text that is useless when cut (a host, a token): refused when it does not fit.
template <size_t N>
void ReadWholeText(char (&out)[N], const Json::Value& value, const char* what) {
  if (!CopyTextBounded(out, N, value)) throw CHallReplyRefused(what);
}

}  // namespace hall_reading
