// The hall's game-module updater.
#include "engine/core/ui_root.h"
#include "parlor/core/hall_view_item.h"

void CHallViewItem::InitModuleUpdater(const CGamesXml* gamesList) {
  m_FileUpdate.InitFileUpdate();
  m_FileUpdate.SetGamesList(gamesList);
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->AddPeakLevel(&m_FileUpdate);
  m_FileUpdate.HookEvent(EVT_MODULE_INSTALLED, NEngine::TCallBack(&CHallViewItem::OnModuleInstalled, this));
}

NEngine::TResult CHallViewItem::OnModuleInstalled(const NEngine::CEventArgs& args) {
  const auto& installed = static_cast<const ModuleInstalledEvent&>(args);
  RefreshGameIcon(&installed.m_Game);
  if (!m_bModuleRoomWaiting) return NEngine::TR_HANDLED;
  m_bModuleRoomWaiting = false;
  // Only the room of the game just installed; a room of another game waits for its own module.
  if (m_ModuleWaitingRoom.wKindID == installed.m_Game.wKindID &&
      m_ModuleWaitingRoom.wGameID == installed.m_Game.wGameID) {
    const tagGameRoom room = m_ModuleWaitingRoom;
    StartGameModule(&room, this);
  }
  return NEngine::TR_HANDLED;
}
