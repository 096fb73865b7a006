/*
 * Runs a rock-paper-scissors game client driven by three server messages and three button clicks.
 * Initialize resolves the stage and socket, lays out the view and the start animation, and hooks
 * the buttons and messages. OnSampleStart then fixes the round count and the names. Each click
 * sends one move per round through PlayMove, and OnSampleResult shows and logs each round,
 * reopening the buttons until the last one. m_bWaiting gates the clicks: it is true only from a
 * round opening until its move is sent. Release must be the last call, because it deletes the
 * object.
 */
#include "games/sample/sample_game.h"

#include <cstdio>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"

using NEngine::SocketEvent;
using NEngine::TCallBack;
using NEngine::TResult;

namespace {

// These are the names HookMessages hooks and unhooks; they must match the names the server sends.
const char kStart[] = "sampleStart";
const char kResult[] = "sampleResult";
const char kOver[] = "sampleOver";
// The table's stake, shown as the round's base score by the start animation.
const int kBaseScore = 100;
// The start animation's round kind: the sample's games are preliminary rounds.
const _MODE kRoundKind = 1;

// The arguments of a server message when it has at least `count` of them, else null: a message
// of another shape is dropped, never guessed at.
const Json::Value* ArgsOf(const SocketEvent& event, Json::ArrayIndex count) {
  // When the event value lacks an "args" key, the const lookup yields a null value, which fails
  // isArray.
  const Json::Value& args = event.m_Value["args"];
  // Extra arguments are accepted: only the minimum count is checked.
  return args.isArray() && args.size() >= count ? &args : nullptr;
}

// Checks only the first count entries; callers first check the count through ArgsOf, so every
// args[i] exists.
bool AllInts(const Json::Value& args, Json::ArrayIndex count) {
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    if (!args[i].isInt()) return false;
  }
  return true;
}

}  // namespace

// Returns null when the host asks for another interface or version. The object is freed through
// Release, since the destructor is private.
extern "C" IGameClient* CreateGameClient(const GUID& id, DWORD version) {
  if (!InterfaceMatches(id, version, IID_IGameClient)) return nullptr;
  return new CSampleGame;
}

CSampleGame::CSampleGame()
    : m_pStage(nullptr),
      m_pSocket(nullptr),
      m_bOnScreen(false),
      m_bWaiting(false),
      m_nRounds(0),
      m_nRound(0),
      m_lGameNumber(0) {}

CSampleGame::~CSampleGame() = default;

bool CSampleGame::Release() {
  // Unhooking comes before the delete, so the socket keeps no callback into a destroyed object.
  HookMessages(false);
  // m_bOnScreen is true only when Initialize found the UI root and added both elements, so
  // elements that were never added are not removed.
  if (m_bOnScreen) {
    if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
      root->GetSuboLevel()->RemoveChild(&m_BeginAnim);
      root->GetSuboLevel()->RemoveChild(&m_View);
    }
  }
  // No member may be touched after this, and the caller must not use the pointer again.
  delete this;
  return true;
}

void* CSampleGame::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IGameClient) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<IGameClient*>(this);
  }
  return nullptr;
}

IGameView* CSampleGame::CreateInterface(const GUID& id, DWORD version) {
  // The view is a member, so the returned pointer is valid only while this client lives.
  return InterfaceMatches(id, version, IID_IGameView) ? static_cast<IGameView*>(&m_View) : nullptr;
}

bool CSampleGame::Initialize(IUnknownEx* stage, int wndMode) {
  if (!stage) return false;
  // Both interfaces are required. A stage lacking either makes Initialize fail before anything is
  // shown or hooked.
  m_pStage = static_cast<ICircusStage*>(stage->QueryInterface(IID_ICircusStage, INTERFACE_VERSION));
  m_pSocket = static_cast<IExpandSocket*>(stage->QueryInterface(IID_IExpandSocket, INTERFACE_VERSION));
  if (!m_pStage || !m_pSocket) return false;
  m_View.InitSampleView();
  m_View.PermuteWndMode(static_cast<unsigned char>(wndMode));
  m_View.ShowOutcome("等待开局…");
  // Above the stage, which covers the whole window.
  // The start animation sits centred over the stage, hidden until it plays, and lets clicks
  // through to the game's buttons.
  m_BeginAnim.Init(wndMode == 1 ? 1 : 2);
  // In mode 1 the animation uses style 1 at y 80; every other mode uses style 2 at y 30.
  m_BeginAnim._SetPos(wndMode == 1 ? SPoint(112, 80) : SPoint(112, 30));
  m_BeginAnim._SetVisiable(false);
  m_BeginAnim._SetEnableMouse(false);
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
    root->AddSuboLevel(&m_View);
    root->AddSuboLevel(&m_BeginAnim);
    m_bOnScreen = true;
  }
  // Buttons 0, 1 and 2 map to the move numbers 0, 1 and 2 that PlayMove sends.
  m_View.GetMoveButton(0).HookEvent(NEngine::EVT_LCLICK, TCallBack(&CSampleGame::OnRock, this));
  m_View.GetMoveButton(1).HookEvent(NEngine::EVT_LCLICK, TCallBack(&CSampleGame::OnPaper, this));
  m_View.GetMoveButton(2).HookEvent(NEngine::EVT_LCLICK, TCallBack(&CSampleGame::OnScissors, this));
  HookMessages(true);
  return true;
}

void CSampleGame::HookMessages(bool hook) {
  if (!m_pSocket) return;
  // One table drives both hooking and unhooking, so the two always cover the same names and
  // handlers.
  const struct {
    const char* name;
    TResult (CSampleGame::*handler)(const SocketEvent&);
  } messages[] = {{kStart, &CSampleGame::OnSampleStart},
                  {kResult, &CSampleGame::OnSampleResult},
                  {kOver, &CSampleGame::OnSampleOver}};
  for (const auto& message : messages) {
    if (hook) {
      m_pSocket->HookEvent(message.name, TCallBack(message.handler, this));
    } else {
      m_pSocket->UnHookEvent(message.name, TCallBack(message.handler, this));
    }
  }
}

TResult CSampleGame::OnSampleStart(const SocketEvent& event) {
  const Json::Value* args = ArgsOf(event, 4);
  // Needs at least four arguments: two ints, then two strings. Anything else leaves all state
  // unchanged.
  if (!args || !AllInts(*args, 2) || !(*args)[2u].isString() || !(*args)[3u].isString()) return NEngine::TR_UNHANDLED;
  const int rounds = (*args)[0u].asInt();
  // Round counts outside 1 to kMaxRounds, such as 0 or 100, are dropped.
  if (rounds < 1 || rounds > sample::kMaxRounds) return NEngine::TR_UNHANDLED;
  m_nRounds = rounds;
  m_nRound = 1;
  m_lGameNumber = (*args)[1u].asInt();
  m_strPlayer = (*args)[2u].asString();
  m_strTable = (*args)[3u].asString();
  // The game has started at this table: the match hall takes its waiting panels away and marks
  // the table mates in its contestant list.
  m_pStage->SetTableUsers({m_strPlayer.c_str(), m_strTable.c_str()});
  m_View.ShowPlayers(m_strPlayer.c_str(), m_strTable.c_str());
  m_View.ShowRound(m_nRound, m_nRounds);
  m_View.ShowScores(0, 0);
  // -1 hides both hand pictures until the first result.
  m_View.ShowHands(-1, -1);
  m_View.ShowOutcome("请出拳");
  // The VS animation: the player against the table.
  BeginAnimInfoArray players;
  for (const std::string* name : {&m_strPlayer, &m_strTable}) {
    BeginAnimInfo player;
    player.name = name->c_str();
    player.level = 1;
    // Ranks follow insertion order: the player gets rank 1 and face "i0", the table rank 2 and
    // face "i1".
    player.rank = players.GetSize() + 1;
    player.face = players.GetSize() == 0 ? "i0" : "i1";
    players.Add(player);
  }
  m_BeginAnim.SetPlayerInfo(players, kBaseScore, kRoundKind);
  m_BeginAnim.Play();
  // Moves are accepted only from here on, once the round is set up.
  m_bWaiting = true;
  m_View.EnableMoves(true);
  return NEngine::TR_HANDLED;
}

TResult CSampleGame::OnRock(const NEngine::CEventArgs&) {
  PlayMove(0);
  return NEngine::TR_HANDLED;
}

TResult CSampleGame::OnPaper(const NEngine::CEventArgs&) {
  PlayMove(1);
  return NEngine::TR_HANDLED;
}

TResult CSampleGame::OnScissors(const NEngine::CEventArgs&) {
  PlayMove(2);
  return NEngine::TR_HANDLED;
}

void CSampleGame::PlayMove(int move) {
  // A second click before the server answers is ignored, so each round sends at most one move.
  if (!m_bWaiting) return;
  m_bWaiting = false;
  m_View.EnableMoves(false);
  m_View.ShowOutcome("等待庄家出拳…");
  // The round travels with the move; OnSampleResult accepts only an answer that echoes the current
  // round.
  m_pSocket->Call("%s%d%d%", "sampleMove", m_nRound, move);
}

TResult CSampleGame::OnSampleResult(const SocketEvent& event) {
  const Json::Value* args = ArgsOf(event, 6);
  // Drops a result for any round other than the current one, or one with fewer than six int
  // arguments.
  if (!args || !AllInts(*args, 6) || (*args)[0u].asInt() != m_nRound) return NEngine::TR_UNHANDLED;
  const int playerMove = (*args)[1u].asInt();
  const int tableMove = (*args)[2u].asInt();
  const int outcome = (*args)[3u].asInt();
  const int playerScore = (*args)[4u].asInt();
  const int tableScore = (*args)[5u].asInt();
  m_View.ShowHands(playerMove, tableMove);
  m_View.ShowScores(playerScore, tableScore);
  char text[128];
  // snprintf cuts the message at 127 bytes, so a long table name can shorten it.
  std::snprintf(text, sizeof text, "你出%s，%s出%s：%s", sample::MoveName(playerMove), m_strTable.c_str(),
                sample::MoveName(tableMove), outcome > 0 ? "你赢了！" : outcome < 0 ? "你输了" : "平局");
  m_View.ShowOutcome(text);
  // Reported before the round advances, so ReportRound logs the round just played.
  ReportRound(playerMove, tableMove, outcome, playerScore, tableScore);
  // After the last round the buttons stay disabled and m_bWaiting stays false until a new start
  // message.
  if (m_nRound < m_nRounds) {
    ++m_nRound;
    m_View.ShowRound(m_nRound, m_nRounds);
    m_bWaiting = true;
    m_View.EnableMoves(true);
  }
  return NEngine::TR_HANDLED;
}

TResult CSampleGame::OnSampleOver(const SocketEvent& event) {
  const Json::Value* args = ArgsOf(event, 2);
  if (!args || !AllInts(*args, 2)) return NEngine::TR_UNHANDLED;
  const int playerScore = (*args)[0u].asInt();
  const int tableScore = (*args)[1u].asInt();
  // Closing the buttons here also covers an over message that arrives while a move is still open.
  m_bWaiting = false;
  m_View.EnableMoves(false);
  m_View.ShowScores(playerScore, tableScore);
  m_View.ShowOutcome(playerScore > tableScore   ? "本局结束：你胜了！"
                     : playerScore < tableScore ? "本局结束：庄家胜"
                                                : "本局结束：平局");
  return NEngine::TR_HANDLED;
}

void CSampleGame::ReportRound(int playerMove, int tableMove, int outcome, int playerScore, int tableScore) {
  char line[128];
  std::snprintf(line, sizeof line, "第%d回合 %s 对 %s\r\n", m_nRound, sample::MoveName(playerMove),
                sample::MoveName(tableMove));
  tagGameBalance balance{};
  // Game number and round combine into one log number: game 42, round 3 gives 4203. Rounds stay
  // below 100 because kMaxRounds is 99.
  balance.lGameNumber = m_lGameNumber * 100 + m_nRound;
  balance.strText = line;
  balance.ScoreList = {{m_strPlayer.c_str(), playerScore}, {m_strTable.c_str(), tableScore}};
  // A draw (outcome 0) leaves WinnerList empty.
  if (outcome > 0) balance.WinnerList.push_back(m_strPlayer.c_str());
  if (outcome < 0) balance.WinnerList.push_back(m_strTable.c_str());
  m_pStage->AddGameBalance(balance);
}
