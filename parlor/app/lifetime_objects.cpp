// The lobby's process-lifetime objects, in one file so that they are built in this order before
// the entry runs and destroyed in the reverse order after it returns: the global service object,
// then the log.
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"

CGlobalUnit g_GlobalUnit;
CHallLog g_HallLog;
