// The hall's game-module updater.
#include "engine/elements/ui_root.h"
#include "parlor/hall/hall_view_item.h"

void CHallViewItem::InitModuleUpdater(const CGamesXml* gamesList) {
  m_FileUpdate.InitFileUpdate();
  m_FileUpdate.SetGamesList(gamesList);
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->AddPeakLevel(&m_FileUpdate);
  m_FileUpdate.HookEvent(EVT_MODULE_INSTALLED, NEngine::TCallBack(&CHallViewItem::OnModuleInstalled, this));
}

NEngine::TResult CHallViewItem::OnModuleInstalled(const NEngine::CEventArgs& args) {
  const auto& installed = static_cast<const ModuleInstalledEvent&>(args);
  RefreshGameIcon(&installed.m_Game);
  // A match kind whose module was missing goes on to its groups (nothing for a plain game).
  RequestGroupList(installed.m_Game.wKindID);
  if (!m_ModuleWaitingRoom) return NEngine::TR_HANDLED;
  const tagGameRoom room = *m_ModuleWaitingRoom;
  m_ModuleWaitingRoom.reset();
  // Only the room of the game just installed; a room of another game waits for its own module.
  if (room.wKindID == installed.m_Game.wKindID && room.wGameID == installed.m_Game.wGameID)
    StartGameModule(&room, this);
  return NEngine::TR_HANDLED;
}
