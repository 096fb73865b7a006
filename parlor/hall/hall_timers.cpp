// The hall's timers: the Login file swap, the entering time-out, the player's figures for the
// match hall, the reconnection cycle and the notice strip's slide and fade.
#include <json/value.h>

#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/link/login_swap.h"
#include "parlor/views/title/go_back_view.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/win32/kernel/files/files.h"

namespace {

// Timers started with this value fire until KillGameTimer stops them; the one-shot timers below
// kill themselves on their first tick.
constexpr DWORD kRepeat = NEngine::CGameTimer::INFINITE_FIRES;
// The tips strip's Y is set back to this value once its slide ends.
constexpr int32_t kTipsRestY = 320;

}  // namespace

// Dispatches by timer id. The three trailing values are not read, and every id, known or not,
// returns true.
bool CHallViewItem::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  switch (id) {
    case kTimerLoginSwap: {
      char folder[260] = {};
      const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
      // A directory that cannot be read, or that does not fit the 260-byte buffer, counts as
      // settled. Only an in-use file retries, for up to kLoginSwapTries ticks, and the counter is
      // reset for the next run.
      const bool settled = length == 0 || length >= sizeof folder || SwapLoginFile(folder);
      if (settled || ++m_wLoginSwapTries >= kLoginSwapTries) {
        KillGameTimer(kTimerLoginSwap);
        m_wLoginSwapTries = 0;
      }
      break;
    }
    case kTimerEnter:
      KillGameTimer(kTimerEnter);
      // If entering has already finished, or was cancelled through ShowEnterStatus, the picture is
      // already hidden and the time-out does nothing.
      if (!m_imgEntering._GetVisiable()) break;
      m_imgEntering._SetVisiable(false);
      m_txtEnterStatus.SetText(" ");
      m_txtEnterGame.SetText(" ");
      _SetEnableMouse(true);
      g_GlobalUnit.ShowMessageBox("进入游戏失败，请稍候再试。", "错误", 2, -1);
      break;
    case kTimerFigures: {
      KillGameTimer(kTimerFigures);
      const tagLoginUser& user = g_GlobalUnit.m_UserData;
      Json::Value figures(Json::objectValue);
      figures["Degree"] = user.nLevel;
      figures["UserExper"] = user.nExper;
      figures["NextExper"] = user.nNextExper;
      figures["UserGold"] = user.nMoney;
      figures["UserQVGold"] = user.nQVGold;
      Json::Value args(Json::arrayValue);
      args.append(figures);
      m_CycleEngine.CallJsonFunc("UpdateUserInfo", args);
      Json::Value time(Json::arrayValue);
      // Without the title view an empty array is sent.
      if (const COverItemView* title = g_GlobalUnit.m_pOverItemView) {
        for (int part = 0; part < 3; ++part) time.append(title->GetTimeFresh()[part]);
      }
      // The three numbers travel as one array inside the arguments: the match hall reads args[0].
      Json::Value timeArgs(Json::arrayValue);
      timeArgs.append(time);
      m_CycleEngine.CallJsonFunc("timeFresh", timeArgs);
      break;
    }
    case kTimerReconnect:
      ReconnectStep();
      break;
    case kTimerReconnectWait:
      KillGameTimer(kTimerReconnectWait);
      // The 20 second wait after an attempt turns into the 1 second reconnect timer, so attempts
      // are about 21 seconds apart.
      SetGameTimer(kTimerReconnect, 1000, kRepeat);
      break;
    case kTimerTipsMove:
      // Compared as unsigned numbers, as the strip's positions always are.
      if (static_cast<uint32_t>(m_nTipsCurrentY) > static_cast<uint32_t>(m_nTipsTargetY - 1)) {
        m_nTipsCurrentY -= 2;
        m_SystemTips._SetY(static_cast<float>(m_nTipsCurrentY));
      } else {
        KillGameTimer(kTimerTipsMove);
        SetGameTimer(kTimerTipsFade, 41, kRepeat);
        m_nTipsCurrentY = kTipsRestY;
      }
      break;
    case kTimerTipsFade:
      // Alpha drops by 5 on each 41 ms tick, so from 255 it reaches 0 after 51 ticks, about 2.1
      // seconds. It is then restored to 255 for the next notice.
      if (m_nTipsAlpha <= 0) {
        KillGameTimer(kTimerTipsFade);
        m_nTipsAlpha = 255;
        m_SystemTips._SetVisiable(false);
      } else {
        m_nTipsAlpha -= 5;
        m_SystemTips.FadeTips(static_cast<uint8_t>(m_nTipsAlpha));
      }
      break;
    default:
      break;
  }
  return true;
}

// Each call is one attempt. Once kReconnectTries attempts have been made, or at once for a guest,
// the hall's close path runs instead of a new login.
void CHallViewItem::ReconnectStep() {
  if (m_wReconnectCount >= kReconnectTries) {
    KillGameTimer(kTimerReconnect);
    KillGameTimer(kTimerReconnectWait);
    OnHallClose(NEngine::SocketEvent());
    return;
  }
  ++m_wReconnectCount;
  KillGameTimer(kTimerReconnect);
  if (g_GlobalUnit.m_UserData.cbGuest) {
    OnHallClose(NEngine::SocketEvent());
    return;
  }
  ConnectLogin(m_SaveAccount, false);
  GoBackView();
  SetGameTimer(kTimerReconnectWait, 20000, kRepeat);
}

// The reason is logged only when the swap did not happen and a reason was given. Every result
// except kInUse returns true, which ends the retries.
bool CHallViewItem::SwapLoginFile(const char* folder) {
  std::string why;
  const LoginSwapResult result = ::SwapLoginFile(folder, &why);
  if (result != LoginSwapResult::kSwapped && !why.empty()) g_HallLog.WriteLog(CHallLog::LOG_FILE, "%s", why.c_str());
  return result != LoginSwapResult::kInUse;
}
