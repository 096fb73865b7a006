// Feeds the login reply reader any message text, as the login and hall servers could send it:
// a reply is either read whole or refused whole, never half.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/net/json_text.h"
#include "parlor/link/login_reply.h"

namespace {

void Check(const tagLoginReply& reply, LoginReplyRead read) {
  if (std::memchr(reply.szHallHost, 0, sizeof reply.szHallHost) == nullptr) std::abort();
  if (std::memchr(reply.szNickName, 0, sizeof reply.szNickName) == nullptr) std::abort();
  if (std::memchr(reply.szFaceUrl, 0, sizeof reply.szFaceUrl) == nullptr) std::abort();
  if (std::memchr(reply.szGuestAccount, 0, sizeof reply.szGuestAccount) == nullptr) std::abort();
  if (std::memchr(reply.szGuestPassword, 0, sizeof reply.szGuestPassword) == nullptr) std::abort();
  if (read != LoginReplyRead::kAccepted && (reply.szHallHost[0] || !reply.Props.empty())) std::abort();
  CLoginReply::LevelFromExperience(reply.dTotalExperience);
  CLoginReply::PipeSubForCode(reply.nCode, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value message;
  if (!NEngine::ParseJsonText(reinterpret_cast<const char*>(data), size, message)) return 0;
  for (bool guest : {false, true}) {
    tagLoginReply reply;
    Check(reply, CLoginReply::Read(message, guest, reply));
  }
  int32_t code = 0;
  CLoginReply::ReadHallLoginResult(message, code);
  return 0;
}
