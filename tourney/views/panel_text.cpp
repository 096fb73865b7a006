/*
 * Sets the text's place, size and colour, then adds it as a child of the panel.
 */
#include "tourney/views/panel_text.h"

void AddPanelText(NEngine::CDxContainer& panel, NEngine::CDxText& text, float x, float y, float width, float height,
                  DWORD colour) {
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(width, height));
  text.SetColor(colour);
  panel.AddChild(&text);
}
