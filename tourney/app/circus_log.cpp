/*
 * Defines the log's file name and the one log object the whole process writes to.
 */
#include "tourney/app/circus_log.h"

const char kCircusLogName[] = "比赛大厅日志.txt";
NEngine::CGameLog g_CircusLog;
