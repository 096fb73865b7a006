// The hall's game-module updater.
#include "engine/core/ui_root.h"
#include "parlor/core/hall_view_item.h"

void CHallViewItem::InitModuleUpdater(const CGamesXml* gamesList) {
  m_FileUpdate.InitFileUpdate();
  m_FileUpdate.SetGamesList(gamesList);
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->AddPeakLevel(&m_FileUpdate);
}
