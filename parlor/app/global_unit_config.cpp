// The global service object's start-up step: the program folder, config.ini, the hall's packs
// and the games list, which arrives later through OnGamesXmlFinish.
#include <cstdlib>
#include <ctime>

#include "engine/render/dx_engine.h"
#include "parlor/app/common/bounded_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"

bool CGlobalUnit::InitGlobalUnit() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (!CLobbyConfig::ReadProgramFolder(m_szRootPath, sizeof m_szRootPath)) return false;
  char iniPath[CLobbyConfig::kTextSize];
  if (!CLobbyConfig::ConfigPath(m_szRootPath, iniPath, sizeof iniPath)) return false;
  m_arrCursor = CLobbyConfig::ReadCursorTable(iniPath);
  m_Config.ReadHallConfig(iniPath);
  m_Config.UseBuiltInGamesXmlUrl();
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) CLobbyConfig::LoadHallPacks(*engine, m_szRootPath);

  char url[CLobbyConfig::kTextSize];
  m_GamesDownload.HookEvent(NEngine::CHttpDownload::EVT_FINISH, TCallBack(&CGlobalUnit::OnGamesXmlFinish, this));
  // A pattern that does not fit leaves the lobby without its games list, as a failed download
  // does; the start-up goes on.
  if (!m_Config.FormatGamesXmlUrl(url, sizeof url) || !CGamesXml::StartDownload(m_GamesDownload, url)) {
    g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", "游戏列表下载失败");
  }
  return true;
}

NEngine::TResult CGlobalUnit::OnGamesXmlFinish(const NEngine::CEventArgs&) {
  if (m_GamesXml.OnDownloadFinish(m_GamesDownload)) parlor::CopyBounded(m_szDownBase, m_GamesXml.GetDownloadBase());
  return NEngine::TR_HANDLED;
}
