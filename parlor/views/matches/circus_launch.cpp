// Starting the match hall: the start block (from the sign-up component or the hall's
// "startGame") and the command line of Tourney.exe in the program folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "parlor/app/file_version.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/matches/circus_command_line.h"
#include "parlor/views/matches/circus_datum.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_start.h"

namespace {

constexpr size_t kMaxToken = sizeof(tagStartInfo::szLoginToken) - 1;

template <size_t N, size_t M>
bool CopyWhole(char (&out)[N], const char (&text)[M]) {
  const size_t length = strnlen(text, M);
  if (length >= N) return false;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

}  // namespace

bool CCircusDatum::SetStartInfo(const tagStartInfo* start) {
  if (start) m_StartBlock = *start;
  return true;
}

bool CCircusDatum::EnterCircus(bool enter) {
  if (!enter) return true;
  const tagCircusKind* kind = g_GlobalUnit.m_CircusStore.FindKind(m_StartBlock.wKindID);
  if (!kind) return false;
  RunCircus(kind->szModuleName, kind->szCaption, kind->wKindValue);
  return true;
}

bool CCircusDatum::StartGameCircus(const tagStartGame* start) {
  if (!start) return false;
  tagStartInfo block;
  // The match hall logs in with at most 32 characters; a longer token is refused, not cut.
  if (strnlen(start->szToken, sizeof start->szToken) > kMaxToken) return false;
  if (!CopyWhole(block.szGameHost, start->szHost) || !CopyWhole(block.szLoginToken, start->szToken)) return false;
  block.wGamePort = static_cast<uint16_t>(start->nPort);
  block.llItemSerial = start->llItemSerial;
  block.wStartValue = static_cast<uint16_t>(start->nValue & 0xFFFF);
  block.wKindID = static_cast<uint16_t>(start->nKindID);
  block.nMatchID = start->nMatchID;
  m_StartBlock = block;
  const tagCircusKind* kind = g_GlobalUnit.m_CircusStore.FindKind(m_StartBlock.wKindID);
  if (!kind) return false;
  RunCircus(kind->szModuleName, kind->szCaption, kind->wKindValue);
  return true;
}

bool CCircusDatum::RunCircus(const char* moduleName, const char* caption, uint16_t kindValue) {
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(m_StartBlock.nMatchID);
  if (!group || !m_pOwner) return false;
  tagCircusKind kind;
  std::snprintf(kind.szModuleName, sizeof kind.szModuleName, "%s", moduleName ? moduleName : "");
  std::snprintf(kind.szCaption, sizeof kind.szCaption, "%s", caption ? caption : "");
  kind.wKindValue = kindValue;
  // Each start has its own token; only the process started with it may register on the link.
  const std::string token = m_pOwner->IssueLaunchToken();
  tagCircusHost host;
  host.wLinkPort = g_GlobalUnit.m_wLinkPort;
  host.dwLinkAddr = g_GlobalUnit.m_dwLinkAddr;
  host.cbScreenMode = g_GlobalUnit.m_cbStartScreenMode;
  host.pszConfigUrl = g_GlobalUnit.m_Config.szXml_Log;
  host.dwLevelInto = static_cast<uint32_t>(g_GlobalUnit.m_nLevelInto);
  host.dwLevelSpan = static_cast<uint32_t>(g_GlobalUnit.m_nLevelSpan);
  host.pszLinkToken = token.c_str();
  const std::string parameters = MakeCircusCommandLine(m_StartBlock, kind, *group, g_GlobalUnit.m_UserData, host);

  char program[MAX_PATH];
  const int length = std::snprintf(program, sizeof program, "%s%s", ProgramFolderOfLobby().c_str(), "Tourney.exe");
  if (length < 0 || static_cast<size_t>(length) >= sizeof program) return false;
  // Started directly rather than through the shell, so the link knows the process that may
  // register with the token; the match hall reads the same command line either way.
  std::string commandLine = std::string("\"") + program + "\" " + parameters;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "比赛大厅启动失败");
    return false;
  }
  m_pOwner->BindLaunchToken(token, started.dwProcessId);
  if (started.hProcess) CloseHandle(started.hProcess);
  return true;
}
