// Feeds arbitrary bytes, in arbitrary pieces, to a framed socket's reader: frame extraction,
// JSON parsing and the dispatch of "func" messages to handlers that read the arguments the way
// the programs do (and so meet wrongly typed values).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/net/expand_socket.h"
#include "fuzz/support/quiet_boxes.h"

namespace {

class FuzzSocket : public NEngine::CExpandSocket {
 public:
  FuzzSocket() {
    const char* names[] = {"a", "loginResult", "GlobalDicResult", "x"};
    for (const char* name : names) HookEvent(name, NEngine::TCallBack(&FuzzSocket::OnMessage, this));
  }
  NEngine::TResult OnMessage(const NEngine::SocketEvent& event) {
    const Json::Value& args = event.m_Value["args"];
    // Throws on a wrongly typed value, as a careless handler would.
    volatile int first = args[0].asInt();
    volatile bool text = args[1].asString().empty();
    (void)first;
    (void)text;
    return NEngine::TR_HANDLED;
  }
  void Feed(const uint8_t* data, size_t size) {
    const uint32_t needed = m_dwBuffered + static_cast<uint32_t>(size);
    if (m_RecvBuffer.GetSize() < needed && !m_RecvBuffer.SetSize(needed)) return;
    std::memcpy(m_RecvBuffer.GetData() + m_dwBuffered, data, size);
    m_dwBuffered = needed;
    DispatchBuffered(true);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::AnswerMessageBoxesAtOnce();
  FuzzSocket socket;
  // The first byte says where to cut the input into two reads.
  if (size == 0) return 0;
  const size_t cut = size > 1 ? data[0] % size : 0;
  socket.Feed(data + 1, cut > 0 ? cut - 1 : 0);
  socket.Feed(data + (cut > 0 ? cut : 1), size - (cut > 0 ? cut : 1));
  return 0;
}
