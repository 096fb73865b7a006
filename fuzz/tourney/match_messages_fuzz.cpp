// Feeds any text as a message received on the match hall's game connection (or, for the field
// server's answer, its field connection) through the stage's match handlers, with every panel
// they act on in place: no message may crash the match hall, read out of bounds or leak; the
// boxes are answered at once.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <json/value.h>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

struct MatchStage {
  MatchStage() {
    qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return 1; });
    std::strcpy(g_GlobalUnit.m_szNickName, "Alice");
    std::strcpy(g_GlobalUnit.m_szMatchName, "match");
    engine.InitEngine(&root);
    g_GlobalUnit.CreateGlobalViews(&root);
    stage.InitStage("u1", 1);
  }
  qvtest::TestEngine engine;
  NEngine::CUIRoot root;
  CCircusStage stage;
};

bool IsConnectionEvent(const std::string& name) {
  return name == NEngine::SOCKET_CONNECT.c_str() || name == NEngine::SOCKET_ACCEPT.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MatchStage* match = new MatchStage;
  Json::Value message;
  if (!NEngine::ParseJsonText(reinterpret_cast<const char*>(data), size, message) || !message.isObject()) return 0;
  const Json::Value& func = message["func"];
  const std::string name = func.isString() ? func.asString() : "";
  // Connecting events would start real connections; the wire never delivers them anyway.
  if (IsConnectionEvent(name)) return 0;
  if (name == "resultChangServer") {
    // A good answer connects the game connection: only ever to this machine's discard port.
    Json::Value& args = message["args"];
    if (args.isArray() && args.size() > 4) {
      if (args[3u].isString()) args[3u] = "127.0.0.1";
      if (args[4u].isInt() && args[4u].asInt() > 0 && args[4u].asInt() <= 0xFFFF) args[4u] = 9;
    }
    NEngine::CExpandSocket& field = match->stage.GetFieldSocket();
    field.FireEvent(name.c_str(), NEngine::SocketEvent(&field, message));
    return 0;
  }
  NEngine::CExpandSocket& game = match->stage.GetGameSocket();
  game.FireEvent(name.c_str(), NEngine::SocketEvent(&game, message));
  return 0;
}
