// The process's memory as a whole.
//
// Implemented: one heap for the whole process, as Windows gives each process, shaped at load
// time (every thread allocates from the same heap, blocks up to kHeapBlockBytes come from it, and
// up to kKeptFreeHeapBytes free at its top stay; its first kHugePageHeapBytes are filled with
// huge pages as they are first touched); SetProcessWorkingSetSize with (-1, -1), which
// hands the heap's free pages back to the system once more than kKeptFreeHeapBytes are free (the
// closest Linux has to trimming a working set); other sizes are accepted and change nothing.
// Not implemented: reading the working-set limits.
#pragma once

#include <cstddef>

#include "platform/win32/kernel/types.h"

namespace qvwin {

// Free heap a working-set trim leaves in place. Windows keeps a trimmed page on its standby list,
// and the process takes it back with a cheap soft fault; a page handed back to Linux comes back
// through a fresh zero-filled fault. A program that trims after every load and then loads again
// would pay that for every page each time, so up to this much free heap stays for the next load.
const size_t kKeptFreeHeapBytes = size_t{64} << 20;

// Blocks up to this size come from the heap and are reused once freed; larger ones are mapped on
// their own and handed back as they are freed.
const size_t kHeapBlockBytes = size_t{32} << 20;

// The heap made up front at load time and filled with huge pages as it is first touched.
const size_t kHugePageHeapBytes = size_t{24} << 20;

}  // namespace qvwin

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize);
