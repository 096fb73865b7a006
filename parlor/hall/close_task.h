// Ends every running process of one executable file name (compared without regard to case) whose
// program lies in the lobby's own folder: the lobby's quit action ends Login and the match hall
// of its installation this way, never another installation's or a stranger's program of the same
// name. Only processes of the same user can be ended; each process that cannot be ended is
// reported once with a message box.
#pragma once

#include "platform/win32/kernel/processes/toolhelp.h"

namespace NEngine {

class CCloseTask {
 public:
  // Does the whole work.
  explicit CCloseTask(const char* exeName);
  virtual ~CCloseTask();
  CCloseTask(const CCloseTask&) = delete;
  CCloseTask& operator=(const CCloseTask&) = delete;

 private:
  PROCESSENTRY32 m_ProcessEntry;
};

}  // namespace NEngine
