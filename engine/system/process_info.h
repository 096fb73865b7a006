// Facts about the running process.
#pragma once

// The number of threads of this process from a process snapshot; 0 when the snapshot cannot be
// walked or does not list this process.
int GetCurProcessThreadCount();
