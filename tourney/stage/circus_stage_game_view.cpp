// The stage's calls into the game client's view. No game client is hosted yet, so there is no
// view to tell anything.
#include "tourney/stage/circus_stage.h"

bool CCircusStage::HasGameView() const { return false; }

void CCircusStage::SetGameViewRank(int32_t, int32_t) {}
