// The stage's hosting of the game client: loading and unloading the game library, and the
// stage interface the client calls.
#include <cstdio>
#include <cstring>

#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/library.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"
#include "tourney/hosting/game_module_guard.h"
#include "tourney/stage/circus_stage.h"

namespace {

// Where the lobby keeps Games.xml, under the program folder.
const char kGamesList[] = "Games\\Games.xml";

bool FileExists(const char* windowsPath) {
  FILE* file = qv_fopen(windowsPath, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

bool CCircusStage::LoadGame(uint16_t kindValue, const char* gamePath) {
  if (!gamePath || !*gamePath) return false;
  m_wKindValue = kindValue;
  m_GameSocket.CloseSocket();
  m_FieldSocket.CloseSocket();

  CGlobalUnit& unit = g_GlobalUnit;
  char gamesList[CGlobalUnit::kTextSize + sizeof kGamesList];
  // The root path is a terminated field: bounded by its size, the list's path always fits whole.
  std::snprintf(gamesList, sizeof gamesList, "%.*s%s", static_cast<int>(sizeof unit.m_szRootPath - 1),
                unit.m_szRootPath, kGamesList);
  const EmModuleVerdict verdict = VerifyGameModule(unit.m_szGameName, gamePath, gamesList);
  if (verdict != EmModuleVerdict::kVouched) {
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s: %s", DescribeVerdict(verdict), unit.m_szGameName);
    return FailLoadGame(-1);
  }
  m_hGameModule = LoadLibraryA(gamePath);
  if (!m_hGameModule) return FailLoadGame(static_cast<int>(GetLastError()));
  const auto create = reinterpret_cast<PFN_CreateGameClient>(
      reinterpret_cast<void*>(GetProcAddress(m_hGameModule, kCreateGameClientExport)));
  if (!create) return FailLoadGame(-1);
  m_pGameClient = create(IID_IGameClient, INTERFACE_VERSION);
  if (!m_pGameClient) return FailLoadGame(-1);
  m_pGameView = m_pGameClient->CreateInterface(IID_IGameView, INTERFACE_VERSION);
  if (!m_pGameView) return FailLoadGame(-1);

  // The game's packs sit beside the library, named as it is: pictures in "<name>.enc" when the
  // game has any, sounds under "<name>" in every case.
  char pack[CGlobalUnit::kTextSize];
  std::snprintf(pack, sizeof pack, "%s", gamePath);
  const size_t length = std::strlen(pack);
  pack[length > 4 ? length - 4 : 0] = '\0';
  char images[CGlobalUnit::kTextSize + 8];
  std::snprintf(images, sizeof images, "%s.enc", pack);
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) {
    if (FileExists(images)) engine->LoadResource(pack, NEngine::RES_IMAGE_PACK, true);
    engine->LoadResource(pack, NEngine::RES_SOUND_PACK, true);
  }

  auto* stage = static_cast<IUnknownEx*>(QueryInterface(IID_IUnknownEx, INTERFACE_VERSION));
  if (!m_pGameClient->Initialize(stage, static_cast<int>(unit.m_dwWndMode))) return FailLoadGame(-1);
  // The game puts its view on the screen; the match hall's own dialogs stay above it.
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
    for (NEngine::CDxElement* dialog : std::initializer_list<NEngine::CDxElement*>{
             &m_Resurrect, &m_ComfortDlg, &m_LotteryDlg, &m_AuricErnie}) {
      root->GetSuboLevel()->Raise(dialog);
    }
  }
  RaiseFrameViews();
  ApplySoundVolumes();
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "加载游戏: %s", unit.m_szGameName);
  return true;
}

bool CCircusStage::FailLoadGame(int number) {
  UnloadGame();
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  MessageBoxA(nullptr, text, "提示", MB_OK);
  return false;
}

bool CCircusStage::UnloadGame() {
  if (m_pGameClient) m_pGameClient->Release();
  if (m_hGameModule) FreeLibrary(m_hGameModule);
  m_pGameClient = nullptr;
  m_hGameModule = nullptr;
  // The view belongs to the released client.
  m_pGameView = nullptr;
  return true;
}

// The frame owns the stage and deletes it when the program ends: a game client that releases
// the stage it was given would have it deleted twice, so releasing it does nothing (it lives as
// long as the frame).
bool CCircusStage::Release() { return true; }

void* CCircusStage::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_ICircusStage) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<ICircusStage*>(this);
  }
  return m_ExpandSocketProxy.QueryInterface(id, version);
}

const char* CCircusStage::GetGamePath() { return g_GlobalUnit.m_szGameLibrary; }

uint32_t CCircusStage::StageReserved1(uint32_t) { return 0; }

bool CCircusStage::StageReserved2(uint32_t, uint32_t) { return true; }

void CCircusStage::AddGameBalance(const tagGameBalance& balance) {
  ++m_nGameBalances;
  m_GameBalance.AddGameBalance(balance);
}

void CCircusStage::GetMatchInfo(tagMatchBewrite& info) {
  const CGlobalUnit& unit = g_GlobalUnit;
  info.strPhase = unit.m_strPhase;
  info.strSystem = unit.m_strSystem;
  info.strRound = unit.m_strRound;
  info.nNumber = unit.m_nBewriteValue;
  info.nGroupUsers = unit.m_nGroupPlayers;
  info.strNote = unit.m_strNote;
}

void CCircusStage::GetRound(int& round, int& game) {
  int rounds = 0, games = 0;
  round = 0;
  game = 0;
  std::sscanf(GetRoundText(), "第 %d/%d 轮,第 %d/%d 局", &round, &rounds, &game, &games);
}

const char* CCircusStage::GetRoundText() { return g_GlobalUnit.m_strRound.c_str(); }

void CCircusStage::SetTableUsers(const std::vector<const char*>& names) {
  // The game has started: the sign-up counter and the status and waiting panels go.
  m_CounterDlg.ShowCounter(false, this);
  m_EconomyDlg.ShowEconomyDlg(false);
  m_MatchWaitInfo.ShowMatchWaitInfo(false);
  m_UserConvene.SetTableUsers(names);
}

int CCircusStage::GetGroupUserCount() { return g_GlobalUnit.m_nGroupPlayers; }

const char* CCircusStage::GetGameFolder() { return g_GlobalUnit.m_szGameFolder; }

void CCircusStage::HideStatusPanel() { m_EconomyDlg.ShowEconomyDlg(false); }

bool CCircusStage::HasGameView() const { return m_pGameView != nullptr; }

void CCircusStage::SetGameViewRank(int32_t rank, int32_t count) {
  if (m_pGameView) m_pGameView->SetUserRank(rank, count);
}

int CCircusStage::GetMatchPhase() {
  const BaseString& phase = g_GlobalUnit.m_strPhase;
  if (phase == "预赛") return 1;
  if (phase == "复赛") return 2;
  if (phase == "决赛") return 3;
  return 0;
}
