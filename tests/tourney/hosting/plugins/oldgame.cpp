// A game built against another generation of the plug-in interfaces: its CreateGameClient takes
// only the version word of that generation (0x02020200), so it answers the match hall's with
// null. The match hall must refuse it rather than call through slots it does not know.
#include "tourney/plugin/game_client_interface.h"

extern "C" IGameClient* CreateGameClient(const GUID& id, DWORD version) {
  static_cast<void>(id);
  static_cast<void>(version);
  return nullptr;
}
