/*
 * Keeps the result log in a rich edit. Every append is formatted printf-style into one owned
 * string, then passed to AppendLine, which inserts it in a colour and updates the view.
 * AddGameBalance writes one game as a run of such lines, with a score item for each player between
 * them. InitGameBalance must run first to create the rich edit; PermuteWndMode resizes it
 * afterwards.
 */
#include "tourney/match/game_balance.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/widgets/scroll_item.h"
#include "tourney/app/global_unit.h"
#include "tourney/match/balance_item.h"

namespace {

// A log line of any length: formatted into a buffer of its own size.
std::string FormatV(const char* format, va_list args) {
  if (!format) return std::string();
  // vsnprintf uses up the list it is given, so the trial format runs on a copy and leaves the
  // original list for the second pass.
  va_list copy;
  va_copy(copy, args);
  char small[512];
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return std::string();
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
  // When the result is too long for the stack buffer, a 600-character result gets a 601-byte
  // string, is formatted again in full, and is then cut back to 600 to drop the terminator.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

CGameBalance::CGameBalance() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CGameBalance::~CGameBalance() { RemoveChild(&m_RichEdit); }

bool CGameBalance::InitGameBalance() {
  _SetEnableMouse(true);
  AddChild(&m_RichEdit);
  m_RichEdit.CreateRich(SRect(0, 0, 182, 233), "circus\\user\\white.png", 2, 2);
  m_RichEdit.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", kTextColour);
  m_RichEdit.ScrollCreate("circus\\croll_1", NEngine::SCROLL_VERTICAL, false);
  _SetSize(SSize(182, 233));
  return true;
}

bool CGameBalance::PermuteWndMode(unsigned char mode) {
  float height = 0;
  if (mode == 1) {
    height = 223;
  } else if (mode == 2) {
    height = 132;
  } else {
    return true;
  }
  // The panel, the rich edit, its background and the scroll area all take the same size, so they
  // stay aligned.
  _SetSize(SSize(199, height));
  m_RichEdit._SetSize(SSize(199, height));
  m_RichEdit.GetBackground()._SetSize(SSize(199, height));
  m_RichEdit.SetScrollRect(SRect(0, 0, 199, height));
  return true;
}

bool CGameBalance::AppendLine(const char* text, DWORD colour) {
  // A blank stands in for empty or null text, so every call still inserts something.
  m_RichEdit.InsertText(text && *text ? text : " ", colour);
  m_RichEdit.UpdateView(-m_RichEdit.GetClient()._GetY());
  return true;
}

bool CGameBalance::AppendText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  return AppendLine(text.c_str(), kTextColour);
}

bool CGameBalance::AppendColourText(DWORD colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  return AppendLine(text.c_str(), colour);
}

bool CGameBalance::AddGameBalance(const tagGameBalance& balance) {
  AppendText("局号 %lld\r\n", static_cast<long long>(balance.lGameNumber));
  if (!balance.strText.empty()) AppendText("%s", balance.strText.c_str());
  if (balance.nBaseScore != 0) AppendText("当局底分：%d\r\n", balance.nBaseScore);
  if (balance.nMultiple != 0) AppendText("当局倍率：%d\r\n", balance.nMultiple);
  AppendText(" ");
  if (balance.dwFanList != 0) {
    if (balance.FanList.empty()) {
      AppendText("荒牌\r\n\r\n");
    } else {
      // The total is summed as long long so that many int32 counts cannot overflow it.
      long long total = 0;
      for (const tagBalanceFan& fan : balance.FanList) {
        AppendText("%-10s  %2d\r\n", fan.pszName ? fan.pszName : "", fan.nCount);
        total += fan.nCount;
      }
      AppendText("\r\n%-10s %3lld番\r\n\r\n", "总番数：", total);
    }
  }
  const char* nickname = g_GlobalUnit.m_szNickName;
  for (const tagBalanceScore& score : balance.ScoreList) {
    const char* name = score.pszName ? score.pszName : "";
    const std::string bracketed = "[" + std::string(name) + "]";
    // The player's own line is picked out by comparing the name with the nickname.
    const DWORD colour = std::string(name) == nickname ? kOwnColour : kOtherColour;
    m_RichEdit.InsertItem(new CBalanceItem(m_RichEdit.GetFontDesc(), bracketed.c_str(), score.nScore, colour));
  }
  if (!balance.WinnerList.empty()) {
    std::string winners;
    for (const char* name : balance.WinnerList) {
      // Names are joined by commas, with a null name written as empty: {"a", null, "b"} gives
      // "a,,b".
      if (!winners.empty()) winners += ",";
      winners += name ? name : "";
    }
    AppendText("\r\n[%s] 获得胜利！\r\n", winners.c_str());
  }
  AppendText("------------------------------\r\n");
  return true;
}
