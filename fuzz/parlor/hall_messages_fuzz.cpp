// Feeds any text as a message received on the hall connection through the hall's dispatch, with
// every panel and window its handlers act on in place: no message may crash the lobby, read out
// of bounds or leak; the handlers' boxes are answered at once.
#include <cstddef>
#include <cstdint>

#include <json/value.h>

#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "tests/parlor/hall/messages/hall_message_stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once for the whole run; it goes before the global object, which then holds no window of it.
  static const bool answered = [] {
    qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return 1; });
    return true;
  }();
  static qvtest::HallMessageStage stage;
  (void)answered;
  Json::Value message;
  if (!NEngine::ParseJsonText(reinterpret_cast<const char*>(data), size, message) || !message.isObject()) return 0;
  // The group view, where every group message is read.
  g_GlobalUnit.m_cbViewMode = 32;
  stage.notify._SetVisiable(false);
  stage.Receive(message);
  return 0;
}
