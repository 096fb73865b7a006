/*
 * Keeps the updater dialog hidden when it is built.
 */
#include "parlor/core/file_update.h"

void CFileUpdate::InitFileUpdate() { _SetVisiable(false); }
