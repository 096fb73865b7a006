// The hall's game-module updater dialog (first version): a hidden panel in the root's top level;
// the download itself is not wired yet.
#pragma once

#include "engine/core/container.h"

class CFileUpdate : public NEngine::CDxContainer {
 public:
  CFileUpdate() = default;
  // Builds the dialog hidden.
  void InitFileUpdate();
};
