// The stage's match protocol: the game server's messages on the game connection (login, the
// match description and state, the contestant lists, revive offers, waiting and sign-up counters,
// the awards, the move to another game server) and the field server's answer on the field
// connection. Every argument is read through MatchArgs, which refuses values of the wrong type
// and texts too long for any field; a refused message shows its error box, as each handler says.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

using NEngine::SocketEvent;
using NEngine::TCallBack;
using NEngine::TResult;

namespace {

// The longest text a game server's message may carry; a longer one is a broken message.
constexpr size_t kMaxServerText = 1024;
// Colour for the award lines written into the result log.
constexpr DWORD kAwardColour = 0xFFFF0000;

// Thrown while reading a message; each handler catches it in one place and shows its own error
// number or log line.
struct BadArgs : std::runtime_error {
  BadArgs() : std::runtime_error("bad match message") {}
};

// A message's argument array, read as the game server writes it: a missing value reads as 0 or
// "", a value of another type is refused.
class MatchArgs {
 public:
  // Null arguments are allowed and every index then reads as missing; any other non-array is
  // refused.
  explicit MatchArgs(const Json::Value& args) : m_Args(args) {
    if (!m_Args.isNull() && !m_Args.isArray()) throw BadArgs();
  }
  // A bool reads as 1 or 0, so a flag may come as true or 1; doubles, texts and values outside
  // int32 are refused.
  static int32_t Int(const Json::Value& value) {
    if (value.isNull()) return 0;
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (!value.isInt()) throw BadArgs();
    return value.asInt();
  }
  // Unlike Int, a bool is refused here; any integral value that fits int64 is accepted.
  static int64_t Int64(const Json::Value& value) {
    if (value.isNull()) return 0;
    if (!value.isInt64()) throw BadArgs();
    return value.asInt64();
  }
  static std::string Text(const Json::Value& value) {
    if (value.isNull()) return std::string();
    if (!value.isString()) throw BadArgs();
    std::string text = value.asString();
    // The limit counts bytes of the UTF-8 text, not characters.
    if (text.size() > kMaxServerText) throw BadArgs();
    return text;
  }
  // Returns the value as it stands; a missing list is the null value, and the handlers' loops run
  // zero times over it.
  static const Json::Value& List(const Json::Value& value) {
    if (!value.isNull() && !value.isArray()) throw BadArgs();
    return value;
  }
  const Json::Value& At(unsigned index) const {
    static const Json::Value missing;
    // A short message thus gives 0 or "" for its trailing fields instead of being refused; the
    // static null is shared by every caller.
    return m_Args.isArray() && index < m_Args.size() ? m_Args[index] : missing;
  }
  int32_t Int(unsigned index) const { return Int(At(index)); }
  int64_t Int64(unsigned index) const { return Int64(At(index)); }
  std::string Text(unsigned index) const { return Text(At(index)); }
  const Json::Value& List(unsigned index) const { return List(At(index)); }

 private:
  // Holds a reference only, so a MatchArgs must not outlive the event's Json value.
  const Json::Value& m_Args;
};

// A contestant: [rank, name, score, out]; out 1 (or true) marks one out of the match.
struct Contestant {
  int32_t rank;
  std::string name;
  int32_t score;
  // Set only when the fourth field reads as exactly 1 (true included); 2 or any other number
  // leaves it false.
  bool out;
};

Contestant ReadContestant(const Json::Value& entry) {
  // A non-array entry is refused; a short one takes defaults, so [3, "x", 120] reads as rank 3,
  // name x, score 120, not out.
  if (!entry.isArray()) throw BadArgs();
  MatchArgs fields(entry);
  return Contestant{fields.Int(0), fields.Text(1), fields.Int(2), fields.Int(3) == 1};
}

// "　网络数据错误，请重新登录错误编号（Error:#NNN）" in the match hall's box.
void ShowDataError(int number) {
  char text[128];
  // The number goes into the text, which is cut to 128 bytes.
  std::snprintf(text, sizeof text, "　网络数据错误，请重新登录错误编号（Error:#%d）", number);
  g_GlobalUnit.ShowMessageBox("数据错误", text, 1);
}

const Json::Value& ArgsOf(const SocketEvent& event) { return event.m_Value["args"]; }

}  // namespace

void CCircusStage::BindMatchProtocol() {
  struct Hook {
    NEngine::CExpandSocket* socket;
    BaseString name;
    TResult (CCircusStage::*handler)(const SocketEvent&);
  };
  // A time-out on the game connection goes to the same handler as its close; the game connection's
  // connect goes to OnGameConnect in the link file.
  const Hook hooks[] = {
      {&m_GameSocket, NEngine::SOCKET_CLOSE, &CCircusStage::OnGameClose},
      {&m_GameSocket, NEngine::SOCKET_CONNECT, &CCircusStage::OnGameConnect},
      {&m_GameSocket, "loginResult", &CCircusStage::OnLoginResult},
      {&m_GameSocket, "gameBewrite", &CCircusStage::OnGameBewrite},
      {&m_GameSocket, "certificate", &CCircusStage::OnCertificate},
      {&m_GameSocket, "matchWaitInfo", &CCircusStage::OnMatchWaitInfo},
      {&m_GameSocket, "matchState", &CCircusStage::OnMatchState},
      {&m_GameSocket, "updateUserList", &CCircusStage::OnUpdateUserList},
      {&m_GameSocket, "addToUserList", &CCircusStage::OnAddToUserList},
      {&m_GameSocket, "changeUserList", &CCircusStage::OnChangeUserList},
      {&m_GameSocket, "onRevive", &CCircusStage::OnRevive},
      {&m_GameSocket, "reviveFaild", &CCircusStage::OnReviveFaild},
      {&m_GameSocket, "changeServer", &CCircusStage::OnChangeServer},
      {&m_GameSocket, NEngine::SOCKET_TIME_OUT, &CCircusStage::OnGameClose},
      {&m_GameSocket, "updateUsers", &CCircusStage::OnUpdateUsers},
      {&m_FieldSocket, NEngine::SOCKET_CONNECT, &CCircusStage::OnFieldConnect},
      {&m_FieldSocket, "resultChangServer", &CCircusStage::OnResultChangServer},
  };
  // Each entry binds its member handler to this stage on its own connection.
  for (const Hook& hook : hooks) hook.socket->HookEvent(hook.name, TCallBack(hook.handler, this));
}

TResult CCircusStage::OnGameClose(const SocketEvent&) {
  // Once the certificate has set the awarded flag, a closing game connection is expected and shows
  // nothing; before that it shows the disconnected dialog and hides the status panel.
  if (IsAwarded()) return NEngine::TR_HANDLED;
  m_CloseCiresDlg.ShowCloseCires(true);
  m_EconomyDlg.ShowEconomyDlg(false);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnLoginResult(const SocketEvent& event) {
  // The status panel is hidden whatever the login code says.
  m_EconomyDlg.ShowEconomyDlg(false);
  // A missing code, or one that is not a number, reads as 0: the login failed.
  const Json::Value& args = ArgsOf(event);
  const int32_t value = args.isArray() && args.size() > 0 && args[0u].isInt() ? args[0u].asInt() : 0;
  // Code 1 is success with no box; 1406 to 1408 show their own 614xx numbers; any other code, 0
  // included, shows the generic failure.
  switch (value) {
    case 1:
      break;
    case 1406:
      g_GlobalUnit.ShowMessageBox("登陆提示", "登录游戏服务器失败，请稍候再试(错误编号：61406)。", 0);
      break;
    case 1407:
      g_GlobalUnit.ShowMessageBox("登陆提示", "登录游戏服务器失败，无效的场号(错误编号：61407)。", 0);
      break;
    case 1408:
      g_GlobalUnit.ShowMessageBox("登陆提示", "登录游戏服务器失败，无效的分组号(错误编号：61408)。", 0);
      break;
    default:
      g_GlobalUnit.ShowMessageBox("登陆提示", "游戏服务器登陆失败", 0);
      break;
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnGameBewrite(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    // All seven fields are read before any write, so a refused field leaves the global description
    // and the log untouched.
    const std::string phase = args.Text(0), system = args.Text(1), round = args.Text(2);
    const int32_t number = args.Int(3), players = args.Int(4);
    const std::string note = args.Text(5);
    const int32_t clock = args.Int(6);
    CGlobalUnit& unit = g_GlobalUnit;
    unit.m_strPhase = phase.c_str();
    unit.m_strSystem = system.c_str();
    unit.m_strRound = round.c_str();
    unit.m_nBewriteValue = number;
    unit.m_nGroupPlayers = players;
    unit.m_strNote = note.c_str();
    m_GameBewrite.SetGameBewrite(unit.m_szMatchName, phase.c_str(), system.c_str(), round.c_str(), number, players,
                                 note.c_str());
    // The heading is written once per stage: state 3 of matchState sets the flag, this clears it,
    // so later descriptions in the same stage only update the view; with a stage counter of 2 the
    // line reads "第2阶段".
    if (unit.m_cbStageHeader) {
      m_GameBewrite.StartClock(clock);
      m_GameBalance.AppendText("[%s]开始\r\n\r\n", unit.m_szMatchName);
      m_GameBalance.AppendText("第%u阶段：%s\r\n", unit.m_dwStageCounter, phase.c_str());
      m_GameBalance.AppendText("赛   制：%s\r\n\r\n", system.c_str());
      m_GameBalance.AppendText("本组参赛人数为%d人\r\n", players);
      // The note is the server's text: shown as it stands, never read as a format.
      m_GameBalance.AppendText("%s", note.empty() ? " " : note.c_str());
      m_GameBalance.AppendText("==============================\r\n");
      unit.m_cbStageHeader = 0;
    }
  } catch (const BadArgs&) {
    ShowDataError(215);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnMatchState(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    // The meaning of a and b depends on state: unfinished tables and the rank cut-off for states 2
    // to 4, seconds to the start for state 6.
    const int32_t state = args.Int(0), a = args.Int(1), b = args.Int(2);
    // Rank and score come from the player's own line by nickname, 0 when not listed; rank 5 of 64
    // contestants reads "5/64".
    const tagConveneUser* own = m_UserConvene.FindUser(g_GlobalUnit.m_szNickName);
    const int32_t rank = own ? own->nRank : 0;
    const int32_t score = own ? own->nScore : 0;
    char rankText[32];
    std::snprintf(rankText, sizeof rankText, "%d/%d", rank, m_nUserListCount);
    // The wait info is hidden and the panel shown before the switch, so an unknown state still
    // shows the panel, with its previous text.
    m_MatchWaitInfo.ShowMatchWaitInfo(false);
    m_EconomyDlg.ShowEconomyDlg(true);
    char status[512];
    status[0] = '\0';
    bool showScore = true;
    switch (state) {
      case 1:
        m_MatchWaitInfo.ShowMatchWaitInfo(false);
        std::snprintf(status, sizeof status, "%s",
                      "为您分配座位的时候,剩余的人数不足以组成一桌,请稍事休息,系统正努力为您配桌...");
        break;
      case 2:
        std::snprintf(status, sizeof status,
                      "打立阶段已经停止，还有 %d 桌未完成，本阶段最终排名在 %d 位以前的玩家将晋级下一阶段，请稍候…", a,
                      b);
        break;
      case 3:
        // State 3 ends the player's stage: the counter moves on and the next gameBewrite writes
        // the new stage's heading.
        ++g_GlobalUnit.m_dwStageCounter;
        g_GlobalUnit.m_cbStageHeader = 1;
        std::snprintf(status, sizeof status,
                      "您已经完成本阶段比赛，还有 %d 桌未完成，本阶段最终排名在 %d 位以前的玩家将晋级下一阶段，请稍候…", a,
                      b);
        break;
      case 4:
        std::snprintf(status, sizeof status,
                      "本轮还有 %d 桌未完成比赛，本轮结束后排名在 %d 位以前的玩家将晋级下一轮，请稍候…", a, b);
        break;
      case 5:
        std::snprintf(status, sizeof status, "%s", "恭喜您率先进入比赛，请等候其他玩家进入，这可能需要大约1分钟…");
        // Only state 5 shows the panel without the score.
        showScore = false;
        break;
      case 6:
        std::snprintf(status, sizeof status, "比赛将在 %d 秒之后开始", a);
        break;
      case 7:
        std::snprintf(status, sizeof status, "%s", "恭喜，您已经成功晋级下一阶段比赛！请等待其他小组完成比赛。");
        break;
      default:
        return NEngine::TR_HANDLED;
    }
    m_EconomyDlg.ShowEconomyInfo(g_GlobalUnit.m_szMatchName, score, rankText, status, showScore);
  } catch (const BadArgs&) {
    ShowDataError(217);
  }
  return NEngine::TR_HANDLED;
}

void CCircusStage::RefreshScoreRank() {
  // A hidden panel is not updated; the next matchState fills it.
  if (!m_EconomyDlg._GetVisiable()) return;
  const tagConveneUser* own = m_UserConvene.FindUser(g_GlobalUnit.m_szNickName);
  char rankText[32];
  std::snprintf(rankText, sizeof rankText, "%d/%d", own ? own->nRank : 0, m_nUserListCount);
  m_EconomyDlg.SetScoreRank(own ? own->nScore : 0, rankText);
}

void CCircusStage::TellGameViewRank() {
  // HasGameView returns false in circus_stage_game_view.cpp, so this returns at once.
  if (!HasGameView()) return;
  // The lookup here ignores case, while RefreshScoreRank's FindUser is used for the panel.
  const tagConveneUser* own = m_UserConvene.FindUserNoCase(g_GlobalUnit.m_szNickName);
  SetGameViewRank(own ? own->nRank : 0, m_nUserListCount);
}

TResult CCircusStage::OnUpdateUsers(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    const Json::Value& table = args.List(0);
    const Json::Value& additions = args.List(1);
    // Read whole before anything changes: a broken list leaves the shown one as it was.
    std::vector<Contestant> tableUsers, added;
    for (const Json::Value& entry : table) tableUsers.push_back(ReadContestant(entry));
    for (const Json::Value& entry : additions) added.push_back(ReadContestant(entry));
    const int32_t total = args.Int(2);
    // The list is cleared only after both lists were read whole, which the comment above relies
    // on.
    m_UserConvene.ClearUsers();
    for (const Contestant& user : tableUsers) {
      // The category is asked for after the clear; an entry keeps 0 when GetUserCategory reports 0
      // for its name, otherwise it gets 1.
      const bool own = m_UserConvene.GetUserCategory(user.name.c_str()) == 0;
      m_UserConvene.AddUser(user.name.c_str(), user.rank, user.score, own ? 0 : 1, user.out);
    }
    for (const Contestant& user : added) {
      // An addition whose name is already listed, such as one also in the table list, is skipped;
      // the rest are inserted at -1 with category 2.
      if (m_UserConvene.FindUser(user.name.c_str())) continue;
      m_UserConvene.InsertUser(-1, user.name.c_str(), user.rank, user.score, 2, user.out);
    }
    // The total replaces the count only after both lists are applied; rank texts and the revive
    // dialog read it.
    m_nUserListCount = total;
    RefreshScoreRank();
    TellGameViewRank();
    m_UserConvene.UpdateClient();
  } catch (const BadArgs&) {
    // A broken list is only logged, with no box, and the shown list stays as it was.
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "updateUsers: 数据错误");
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnAddToUserList(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    // A missing first argument reads as null, which ReadContestant refuses, so an empty message
    // shows error 219.
    const Contestant user = ReadContestant(args.At(0));
    // Added with category 2, and without the duplicate check that updateUsers makes.
    m_UserConvene.AddUser(user.name.c_str(), user.rank, user.score, 2, user.out);
    m_UserConvene.UpdateClient();
  } catch (const BadArgs&) {
    ShowDataError(219);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnUpdateUserList(const SocketEvent&) {
  // No arguments are read: the list is emptied, so the refreshed rank reads 0 over the last total.
  m_UserConvene.ClearUsers();
  m_UserConvene.UpdateClient();
  RefreshScoreRank();
  // Only with a game view is the panel hidden and the view told.
  if (HasGameView()) {
    m_EconomyDlg.ShowEconomyDlg(false);
    TellGameViewRank();
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnChangeUserList(const SocketEvent&) {
  // No arguments are read; the current list is redrawn and the rank worked out again from it.
  m_UserConvene.UpdateClient();
  RefreshScoreRank();
  TellGameViewRank();
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnRevive(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    const int32_t a = args.Int(0), b = args.Int(1), c = args.Int(2);
    // The order differs from the message: first, third, the contestant count, then second.
    m_Resurrect.ShowResurrect(a, c, m_nUserListCount, b);
  } catch (const BadArgs&) {
    ShowDataError(221);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnReviveFaild(const SocketEvent& event) {
  const Json::Value& args = ArgsOf(event);
  // Only a text is shown; anything else is not an answer the player can read.
  if (!args.isArray() || args.size() < 1 || !args[0u].isString()) return NEngine::TR_HANDLED;
  const std::string text = args[0u].asString();
  // A text over the limit is dropped silently, like a non-text.
  if (text.size() > kMaxServerText) return NEngine::TR_HANDLED;
  g_GlobalUnit.ShowRechargeBox(text.c_str());
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnMatchWaitInfo(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    const int32_t kind = args.Int(0), value = args.Int(1), total = args.Int(2);
    // Kind 1 feeds the counter dialog with value and total; any other kind shows value as seconds
    // to the start and does not use total.
    if (kind == 1) {
      m_CounterDlg.ShowCounter(true, this);
      m_CounterDlg.SetCounter(value, total);
    } else {
      m_MatchWaitInfo.ShowMatchWaitInfo(true);
      m_EconomyDlg.ShowEconomyDlg(false);
      char text[64];
      std::snprintf(text, sizeof text, "将于%d秒后开赛！", value);
      m_MatchWaitInfo.SetMatchWaitInfo(text);
    }
  } catch (const BadArgs&) {
    ShowDataError(224);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnCertificate(const SocketEvent& event) {
  // Set before parsing, so even a refused certificate makes a later game close silent and the
  // window's close quit.
  SetAwarded(true);
  g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "开始发奖");
  try {
    const MatchArgs args(ArgsOf(event));
    const int32_t rank = args.Int(0), bits = args.Int(1);
    const Json::Value& egg = args.At(2);
    // The optional third argument must be a bool when present; true later opens the golden draw.
    if (!egg.isNull() && !egg.isBool()) throw BadArgs();
    const Json::Value& prizes = args.List(3);
    std::string prizeText = "奖励: ";
    std::vector<bool> isAuto;
    bool experience = false;
    for (const Json::Value& prize : prizes) {
      if (!prize.isObject()) throw BadArgs();
      const std::string name = MatchArgs::Text(prize["name"]);
      const int32_t num = MatchArgs::Int(prize["num"]);
      const Json::Value& automatic = prize["isAuto"];
      if (!automatic.isNull() && !automatic.isBool()) throw BadArgs();
      // Prizes after the first are indented by six spaces, each ending in a newline: prizes A and
      // B give "奖励: A\n      B\n"; isAuto is still empty only for the first.
      prizeText += (isAuto.empty() ? "" : "      ") + name + "\n";
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", name.c_str());
      isAuto.push_back(automatic.isBool() && automatic.asBool());
      // Any prize whose name contains "经验" with a positive count sets the flag; ModifyUser then
      // gets its inverse.
      if (name.find("经验") != std::string::npos && num > 0) experience = true;
    }
    CGlobalUnit& unit = g_GlobalUnit;
    // The player's own line takes the awarded rank and keeps its score; an unlisted player changes
    // nothing.
    if (const tagConveneUser* own = m_UserConvene.FindUser(unit.m_szNickName)) {
      m_UserConvene.ModifyUser(unit.m_szNickName, rank, own->nScore, !experience);
    }
    m_EconomyDlg.ShowEconomyDlg(false);
    const std::string matchName = m_GameBewrite.GetMatchName().GetText().c_str();
    const std::string title = std::string(unit.m_szCaption) + " " + matchName;
    // Bit 1 with rank 1 opens the champion's lottery, else bit 2 the ranked one; bit 4 adds the
    // group dialog, and a clear bit 2 the closing one, so bits 1 with rank 3 shows only the
    // closing dialog.
    if ((bits & 1) && rank == 1) {
      m_LotteryDlg.ShowLottery(true, true);
      m_LotteryDlg.SetAward(title.c_str(), this, 1, isAuto, prizeText.c_str(), unit.m_szNickName);
      m_GameBalance.AppendColourText(kAwardColour, "<%s> 恭喜你在【%s】中获得冠军!", unit.m_szNickName, title.c_str());
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "奖杯+奖状");
    } else if (bits & 2) {
      m_LotteryDlg.ShowLottery(true, false);
      m_LotteryDlg.SetAward(title.c_str(), this, rank, isAuto, prizeText.c_str(), unit.m_szNickName);
      m_GameBalance.AppendColourText(kAwardColour, "<%s> 恭喜你在【%s】中获得第%d名!", unit.m_szNickName,
                                     title.c_str(), rank);
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "只有奖状");
    }
    if (bits & 4) {
      m_ComfortDlg.ShowComfort(unit.m_szAccount, matchName.c_str(), rank, this, prizeText.c_str(), experience, true);
      m_GameBalance.AppendColourText(kAwardColour, "<%s> 恭喜你在【%s】小组赛中获得第%d名!", unit.m_szNickName,
                                     matchName.c_str(), rank);
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "小组赛");
    }
    if (!(bits & 2)) {
      m_ComfortDlg.ShowComfort(unit.m_szNickName, matchName.c_str(), rank, this, prizeText.c_str(), experience, false);
      m_GameBalance.AppendColourText(kAwardColour, "%s",
                                     "比赛已经结束，谢谢您的参与。您可以关闭比赛窗口继续报名参加新的比赛了。");
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "只有荣誉证书(淘汰)");
    }
    m_UserConvene.UpdateClient();
    if (egg.isBool() && egg.asBool()) m_AuricErnie.ShowAuricErnie(true);
  } catch (const BadArgs&) {
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "服务器发奖事件错误");
    ShowDataError(216);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnChangeServer(const SocketEvent&) {
  // Closed here, inside its own reading (the connection allows it): a close of the old server's
  // end that is already on its way then belongs to a connection that has ended and is never
  // reported, so it cannot show the disconnected notice while the switch goes on.
  const CGlobalUnit& unit = g_GlobalUnit;
  m_GameSocket.CloseSocket();
  m_FieldSocket.CloseSocket();
  // The field connection's result arrives in OnFieldConnect.
  if (!m_FieldSocket.ConnectMesh(unit.m_szFieldHost, unit.m_wFieldPort)) {
    g_GlobalUnit.ShowMessageBox("登陆提示", "登录场服务器失败，请稍候再试(错误编号：61406)。", 0);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnFieldConnect(const SocketEvent&) {
  const CGlobalUnit& unit = g_GlobalUnit;
  if (m_FieldSocket.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
    g_GlobalUnit.ShowMessageBox("登陆提示", "登录场服务器失败，请稍候再试(错误编号：61406)。", 0);
    return NEngine::TR_HANDLED;
  }
  // Seven values for the seven markers: the name, account, token, match ID, serial as long long,
  // then 0 and 3.
  if (!m_FieldSocket.Call("%s%s%s%d%l%d%d%", "onConnect", unit.m_szAccount, unit.m_szLoginToken, unit.m_nMatchID,
                          static_cast<long long>(unit.m_lItemSerial), 0, 3)) {
    MessageBoxA(nullptr, "　网络数据错误，请重新登录错误编号（Error:#222）", "数据错误", MB_OK);
  }
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnResultChangServer(const SocketEvent& event) {
  try {
    const MatchArgs args(ArgsOf(event));
    // A first value of 0, or a missing one, shows the failure box and changes nothing.
    if (args.Int(0) == 0) {
      g_GlobalUnit.ShowMessageBox("切换游戏服务器", "切换游戏服务器失败，请退到大厅点击继续比赛", 0);
      return NEngine::TR_HANDLED;
    }
    const int64_t serial = args.Int64(1);
    const int32_t code = args.Int(2);
    const std::string host = args.Text(3);
    const int32_t port = args.Int(4);
    const std::string token = args.Text(5);
    CGlobalUnit& unit = g_GlobalUnit;
    // Nothing changes unless every value fits: a host or token too long for its field, or a port
    // or code outside 16 bits, is a broken answer.
    if (host.empty() || host.size() >= sizeof unit.m_szGameHost || token.size() >= sizeof unit.m_szLoginToken ||
        port <= 0 || port > 0xFFFF || code < 0 || code > 0xFFFF) {
      // Port 70000, an empty host or a negative code thus shows box 223 and keeps the old
      // connection data.
      throw BadArgs();
    }
    unit.m_lItemSerial = serial;
    unit.m_wConnectCode = static_cast<uint16_t>(code);
    tourney::CopyWhole(unit.m_szGameHost, host.c_str());
    unit.m_wGamePort = static_cast<uint16_t>(port);
    tourney::CopyWhole(unit.m_szLoginToken, token.c_str());
    // The old connection is closed before the new connect; OnGameConnect then sends onConnect with
    // the new token, serial and code.
    m_GameSocket.CloseSocket();
    if (!m_GameSocket.ConnectMesh(unit.m_szGameHost, unit.m_wGamePort)) {
      g_GlobalUnit.ShowMessageBox("登陆提示", "登录游戏服务器失败，请稍候再试(错误编号：61406)。", 0);
    }
  } catch (const BadArgs&) {
    MessageBoxA(nullptr, "　　网络数据错误，请重新登录错误编号（Error:#223）", "数据错误", MB_OK);
  }
  return NEngine::TR_HANDLED;
}
