// Remover's removal of its own file and folder once it has ended: a hidden batch file waits a
// moment, deletes the program and removes its folder when that is empty.
#pragma once

#include <string>

class CSelfDelete {
 public:
  // Asks for the removal at exit (after the removal dialog has been shown).
  static void Arm();
  static bool Armed();
  // The batch text for the program's path and folder.
  static std::string BatchText(const std::string& program, const std::string& folder);
  // Writes "remover.bat" into the temporary folder and starts it; false when it cannot.
  static bool Run();

  // Destroyed at process exit, after the application object: runs the batch when armed.
  ~CSelfDelete();
};
