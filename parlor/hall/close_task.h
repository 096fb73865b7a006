// Ends every running process of one executable file name (compared without regard to case):
// the lobby's quit action ends Login and the match hall this way. Only processes of the same
// user can be ended; each process that cannot be ended is reported once with a message box.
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
