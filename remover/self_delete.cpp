// CSelfDelete.
#include "remover/self_delete.h"

#include <atomic>
#include <cstdio>

#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/process_priority.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/kernel/files/temp_path.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/display/window_display.h"

namespace {

// The flag is atomic, so an Arm on any thread is seen by the destructor at exit.
std::atomic<bool> g_armed{false};

}  // namespace

void CSelfDelete::Arm() { g_armed = true; }
bool CSelfDelete::Armed() { return g_armed; }

std::string CSelfDelete::BatchText(const std::string& program, const std::string& folder) {
  return "@ echo off\r\nping 127.0.0.1 -n 2\r\ndel \"" + program + "\"\r\nrmdir \"" + folder + "\"\r\n";
}

bool CSelfDelete::Run() {
  char own[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
  // A length of MAX_PATH means the path was cut, so it is refused.
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string program = own;
  const size_t cut = program.rfind('\\');
  if (cut == std::string::npos) return false;
  const std::string folder = program.substr(0, cut);
  char temp[MAX_PATH] = {};
  const DWORD tempLength = GetTempPathA(MAX_PATH, temp);
  if (tempLength == 0 || tempLength >= MAX_PATH) return false;
  std::string tempFolder = temp;
  while (!tempFolder.empty() && tempFolder.back() == '\\') tempFolder.pop_back();
  const std::string batch = tempFolder + "\\remover.bat";
  FILE* file = qv_fopen(batch.c_str(), "wb");
  if (!file) return false;
  const std::string text = BatchText(program, folder);
  const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  // The batch is started only once it has been written whole and closed.
  if (fclose(file) != 0 || !written) return false;
  // Ahead of the batch, so the program has ended before the batch deletes it (best effort).
  SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  // ShellExecuteA signals success with a value above 32.
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "Open", batch.c_str(), nullptr, tempFolder.c_str(), SW_HIDE)) > 32;
}

CSelfDelete::~CSelfDelete() {
  // Nothing is left at exit to report a failure, so the result of Run is not used.
  if (g_armed) Run();
}
