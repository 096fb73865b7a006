// Ending and counting the running processes of one executable file name (compared without regard
// to case) of Login's own program folder: Login ends the lobby and the match hall before an
// update, and the new login program ends the old one. Programs of another installation (another
// folder) are left alone and not counted.
#pragma once

#include "platform/win32/kernel/processes/toolhelp.h"

class CCloseTask {
 public:
  // Ends every such process, this one last when its name matches (so a program that ends its own
  // kind reaches all the others first). A process that cannot be ended is reported with the
  // message box "进程关闭失败" / "警告", and the walk goes on.
  explicit CCloseTask(const char* exeName);
  virtual ~CCloseTask() = default;
  CCloseTask(const CCloseTask&) = delete;
  CCloseTask& operator=(const CCloseTask&) = delete;

  // How many such processes run, this one included when its name matches.
  static int CountProcesses(const char* exeName);
};
