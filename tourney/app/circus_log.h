// The match hall's log, "<date>-比赛大厅日志.txt" in the program folder's "log" folder; every
// line goes to the file only.
#pragma once

#include "engine/system/game_log.h"

extern const char kCircusLogName[];
extern NEngine::CGameLog g_CircusLog;
