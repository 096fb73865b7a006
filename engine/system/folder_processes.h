// The running processes of one program file name that belong to this program's installation:
// the suite's programs end and count only the programs of their own folder, never those of
// another copy of the suite or a stranger's program that happens to share the name.
#pragma once

#include <functional>

#include "platform/win32/kernel/processes/toolhelp.h"

namespace NEngine {

// Whether the process runs a program file that lies in this program's own folder (compared
// without regard to case); false when its program cannot be read.
bool IsProcessOfOwnFolder(DWORD processId);
// Calls visit(entry) for each running process of the file name (compared without regard to case)
// whose program lies in this program's own folder. Nothing for a null name.
void ForEachOwnFolderProcess(const char* exeName, const std::function<void(const PROCESSENTRY32&)>& visit);

}  // namespace NEngine
