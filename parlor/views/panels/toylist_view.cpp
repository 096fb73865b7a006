/*
 * Builds the game-tree panel and fits the tree to the screen mode; the three pictures are
 * preloaded before TreeCreate uses them.
 */
#include "parlor/views/panels/toylist_view.h"

#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"

namespace {

const char kToggle[] = "QV\\tree\\zoom_icon.png";
const char kBars[] = "QV\\tree\\image.png";
const char kBackground[] = "QV\\tree\\grid.png";

}  // namespace

void CToylistView::InitToylistView() {
  AddChild(&m_TreeCtrl);
  for (const char* picture : {kToggle, kBars, kBackground}) lobby_view::PreloadPicture(picture);
  m_TreeCtrl.TreeCreate(kToggle, kBars, kBackground, SRect(10, 7, 187, 400), 20);
  m_TreeCtrl.UpdateCtrl(static_cast<NEngine::CTreeItem*>(nullptr));
  m_TreeCtrl.UpdateRoot(2, 1);
  m_TreeCtrl.InitCreate(g_GlobalUnit.m_pTipControl);
  _SetVisiable(true);
  _SetEnableMouse(true);
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
}

void CToylistView::ApplyScreenMode(uint8_t screenMode) {
  // Mode 3 sets both bits, so the shorter rectangle, applied second, wins.
  if (screenMode & 1) m_TreeCtrl.UpdateCtrl(SRect(10, 7, 187, 400));
  if (screenMode & 2) m_TreeCtrl.UpdateCtrl(SRect(10, 7, 187, 260));
}
