// The panel of the hall's game tree.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/widgets/tree_ctrl.h"

class CToylistView : public NEngine::CDxContainer {
 public:
  CToylistView() = default;
  // Adds the tree, builds it (10, 7, 187 x 400, rows of 20, the root at (2, 1)) with the lobby's
  // tooltip, shows the frame, takes the mouse and applies the current screen mode.
  void InitToylistView();
  // Bit 1: the tree's rectangle (10, 7, 187, 400); bit 2: (10, 7, 187, 260); others change nothing.
  void ApplyScreenMode(uint8_t screenMode);
  NEngine::CTreeCtrl& GetTree() { return m_TreeCtrl; }

 private:
  NEngine::CTreeCtrl m_TreeCtrl;
};
