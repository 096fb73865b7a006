/*
 * Builds the hidden settings dialog, sized to its back picture, with a check picture whose alpha
 * shows the window-mode state. Show requests hide the dialog, show it, or show it and centre it.
 */
#include "parlor/views/economy_tool.h"

#include "parlor/views/view_support.h"

void CEconomyTool::InitEconomyTool() {
  LoadPictureInto(m_imgBack, "QV\\system\\setting.png");
  AddChild(&m_imgBack);
  LoadPictureInto(m_imgCheck, "QV\\system\\check.png");
  m_imgCheck._SetPos(SPoint(30, 60));
  AddChild(&m_imgCheck);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CEconomyTool::ApplyScreenMode(uint8_t mode) {
  m_bWindowMode = mode == 2;
  // When the mode is not ticked, the check is still drawn, but faintly at alpha 0x40 instead of
  // being hidden.
  m_imgCheck._SetAlpha(m_bWindowMode ? 0xFF : 0x40);
  lobby_view::CenterInRender(*this, 110);
}

bool CEconomyTool::ApplyOption(const char*, int) { return false; }

void CEconomyTool::ShowEconomyTool(unsigned char type) {
  if (type == 2) {
    _SetVisiable(false);
    return;
  }
  _SetVisiable(true);
  if (type == 1) lobby_view::CenterInRender(*this, 110);
}

// The option file belongs to the hall's option handling, which writes nothing here yet.
bool CEconomyTool::StoreOption(const char*) { return true; }
