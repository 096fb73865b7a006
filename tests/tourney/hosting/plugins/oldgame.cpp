// A game built against another generation of the plug-in interfaces: its CreateGameClient
// answers only its own version word, so the match hall's is refused.
#include "tourney/plugin/game_client_interface.h"

extern "C" IGameClient* CreateGameClient(const GUID& id, DWORD version) {
  if (version != 0x02020200u || !SameInterfaceId(id, IID_IGameClient)) return nullptr;
  return nullptr;  // never reached by this match hall
}
