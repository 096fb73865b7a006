// The sign-up window: opening, the match it shows, its entry options and its painting.
#include "depict/depict_dlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/net/json_text.h"

#include "depict/md5_text.h"
#include "login/skin/buffered_paint.h"
#include "platform/gdi/layered.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/cursor.h"

namespace {

constexpr int kDragStrip = 21;
// The information page's place in the dialog: 525 by 330 pixels from (17, 103).
constexpr RECT kPagePlace{17, 103, 542, 433};
// Each radio sits 15 pixels left of its text box on the same top edge, one row every 15 pixels.
constexpr POINT kOptionPlaces[CDepictDlg::kOptions] = {{234, 52}, {234, 67}, {234, 82}};
constexpr RECT kOptionTexts[CDepictDlg::kOptions] = {{249, 52, 409, 64}, {249, 67, 409, 79}, {249, 82, 409, 94}};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(159, 159, 159);
constexpr char kUnmet[] = "(未满足条件)";
constexpr UINT kAboutItem = 16;
constexpr char kAboutText[] = "关于 QV报名系统(A)...";

// Copies at most `limit` bytes of a GBK text into out, never cutting a character in two.
template <size_t N>
void CutText(char (&out)[N], const char* text, size_t limit) {
  // The limit never exceeds the array, which leaves room for the terminator.
  if (limit > N - 1) limit = N - 1;
  size_t length = 0;
  while (text && text[length]) {
    // A byte of 0x81 or more starts a two-byte character when another byte follows; a lone lead
    // byte at the end counts as one byte. With limit 3, a letter followed by two double-byte
    // characters copies the letter and the first character (3 bytes), then stops.
    const size_t step = static_cast<unsigned char>(text[length]) >= 0x81 && text[length + 1] ? 2 : 1;
    if (length + step > limit) break;
    length += step;
  }
  // A null or empty text, or a first character longer than the limit, leaves out empty.
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
}

// A field of the record that may fill it without a terminator.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at N, so a full field with no terminator gives all N bytes.
  return std::string(field, strnlen(field, N));
}

void MakeFont(CFont& font, int height, int weight) {
  font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

// Measures with whatever font is selected into dc, so callers must select the font before
// measuring.
int TextWidth(CDC& dc, const char* text) { return dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx; }

}  // namespace

CDepictDlg::CDepictDlg(HMODULE module)
    : CSkinDialog(IDD, nullptr), m_hModule(module), m_NotifyDlg(module), m_Socket("报名连接", true) {}

// This also runs on a dialog whose Create failed, so each window is destroyed only if it exists.
// The socket, whose hooks are bound to this object, is closed first.
CDepictDlg::~CDepictDlg() {
  m_Socket.CloseSocket();
  m_PageView.Destroy();
  if (m_NotifyDlg.m_hWnd) m_NotifyDlg.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CDepictDlg::OnInitDialog() {
  if (!CSkinDialog::OnInitDialog()) return FALSE;
  LoadSkinImage(2003, kSkinPngResource, m_hModule);
  m_ImageBack.SetLoadInfo(2003, m_hModule, kSkinPngResource);
  m_ImageIcons.SetLoadInfo(4014, m_hModule, kSkinPngResource);
  SizeToSkin();
  MakeFont(m_Font13, 13, FW_NORMAL);
  MakeFont(m_Font12, 12, FW_NORMAL);
  MakeFont(m_FontBold, 16, FW_BOLD);
  // The information page.
  m_hPageHost = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, kPagePlace.left, kPagePlace.top,
                                kPagePlace.right - kPagePlace.left, kPagePlace.bottom - kPagePlace.top, m_hWnd, nullptr,
                                nullptr, nullptr);
  if (m_hPageHost) {
    // The view fills the host from its origin, so the page moves with kPagePlace alone.
    m_PageView.Create(m_hPageHost, RECT{0, 0, kPagePlace.right - kPagePlace.left, kPagePlace.bottom - kPagePlace.top});
  }
  // Created at 1 x 1 and positioned by PlaceControls at the end of this method.
  m_btnClose.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kCloseButton);
  m_btnSign.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kSignButton);
  m_btnSecond.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kSecondButton);
  if (HICON icon = LoadIconA(m_hModule, MAKEINTRESOURCEA(2001))) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  m_btnClose.SetButtonImage(2004, m_hModule, kSkinPngResource, 4);
  m_btnSign.SetButtonImage(2006, m_hModule, kSkinPngResource, 4);
  m_btnSecond.SetButtonImage(2007, m_hModule, kSkinPngResource, 4);
  for (int i = 0; i < kOptions; ++i) {
    // Radios are created hidden; RefreshConditions shows only those that have an option. Each
    // radio lists the other two as its group.
    m_rdoOptions[i].Create("", WS_CHILD, CRect(0, 0, 1, 1), this, kFirstOption + i);
    m_rdoOptions[i].SetRadioImage(2008, m_hModule, kSkinPngResource);
    for (int j = 0; j < kOptions; ++j) {
      if (j != i) m_rdoOptions[i].AddGroupMember(&m_rdoOptions[j]);
    }
  }
  using D = CDepictDlg;
  // Socket events are routed by name to the handlers on this dialog.
  m_Socket.HookEvent("SOCKET_CONNECT", TCallBack(&D::OnSignConnect, this));
  m_Socket.HookEvent("enterForGameResult", TCallBack(&D::OnEnterForGameResult, this));
  m_Socket.HookEvent("SOCKET_TIME_OUT", TCallBack(&D::OnSignTimeOut, this));
  m_Socket.HookEvent("SOCKET_CLOSE", TCallBack(&D::OnSignClose, this));
  if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kAboutItem, kAboutText);
    // Positions shift after each removal. With the two new items appended, these three calls take
    // out the items that stood at positions 1, 2 and 4.
    RemoveMenu(menu, 1, MF_BYPOSITION);
    RemoveMenu(menu, 1, MF_BYPOSITION);
    RemoveMenu(menu, 2, MF_BYPOSITION);
  }
  m_NotifyDlg.Create(CNotifyDlg::IDD, this);
  // The window's top strip is its drag handle.
  CImageHandle back(&m_ImageBack);
  // Without the background picture, the window falls back to 558 by 447.
  const int width = back.IsResourceValid() ? back->GetWidth() : 558;
  const int height = back.IsResourceValid() ? back->GetHeight() : 447;
  CRgn drag;
  drag.CreateRectRgn(0, 0, width, kDragStrip);
  SetSkinRegion(&drag);
  // Layered with alpha 255, the window stays fully opaque.
  ModifyStyleEx(0, WS_EX_LAYERED);
  SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centred in the work area, halves rounded down. In a 1920 by 1040 area, a 558 by 447 window
  // lands at (681, 296).
  SetWindowPos(nullptr, work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
  return TRUE;
}

void CDepictDlg::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  PlaceControls();
}

void CDepictDlg::PlaceControls() {
  // Moves only; sizes and z-order are kept. Controls without a window are skipped, so this can
  // also run before OnInitDialog creates them.
  const UINT place = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_btnClose.m_hWnd) m_btnClose.SetWindowPos(nullptr, 532, 6, 0, 0, place);
  if (m_btnSign.m_hWnd) m_btnSign.SetWindowPos(nullptr, 418, 37, 0, 0, place);
  if (m_btnSecond.m_hWnd) m_btnSecond.SetWindowPos(nullptr, 418, 69, 0, 0, place);
  for (int i = 0; i < kOptions; ++i) {
    if (m_rdoOptions[i].m_hWnd) m_rdoOptions[i].SetWindowPos(nullptr, kOptionPlaces[i].x, kOptionPlaces[i].y, 0, 0, place);
  }
}

BOOL CDepictDlg::OnEraseBkgnd(CDC*) {
  // The background is not erased here. OnPaint covers the whole window through its buffer, and
  // TRUE reports the erase as done.
  Invalidate(FALSE);
  UpdateWindow();
  return TRUE;
}

void CDepictDlg::OnClose() {
  // Closing only hides the window. It stays for the next ShowSign, with the socket closed and no
  // reply awaited.
  if (m_NotifyDlg.m_hWnd) m_NotifyDlg.ShowWindow(SW_HIDE);
  m_Socket.CloseSocket();
  m_bAwaitingReply = false;
  ShowWindow(SW_HIDE);
}

BOOL CDepictDlg::OnCmdMsg(UINT id, int code) {
  // Only button clicks are handled here; everything else goes to the base class.
  if (code != BN_CLICKED) return CSkinDialog::OnCmdMsg(id, code);
  switch (id) {
    case kCloseButton:
      ShowSign(SW_HIDE);
      return TRUE;
    case kSignButton:
      OnSignButton();
      return TRUE;
    case kSecondButton:
      OnSecondButton();
      return TRUE;
    case kNothingCommand:
      return TRUE;
    default:
      if (id >= kFirstOption && id < kFirstOption + kOptions) {
        // Choosing an option only repaints the window, without erasing.
        Invalidate(FALSE);
        return TRUE;
      }
      return CSkinDialog::OnCmdMsg(id, code);
  }
}

bool CDepictDlg::ShowSign(int showCommand) {
  // Hiding does what OnClose does; any other command is passed to ShowWindow unchanged. The result
  // is always true.
  if (showCommand == SW_HIDE) {
    if (m_NotifyDlg.m_hWnd) m_NotifyDlg.ShowWindow(SW_HIDE);
    m_Socket.CloseSocket();
    m_bAwaitingReply = false;
  }
  if (m_hWnd) ShowWindow(showCommand);
  return true;
}

bool CDepictDlg::SetItemSink(IItemDepict* sink) {
  // A null sink is refused, and the earlier sink is kept.
  if (!sink) return false;
  m_pItemSink = sink;
  return true;
}

bool CDepictDlg::MakeMD5(const char* text, char* out) { return MakeTextDigest(text, out); }

bool CDepictDlg::SetMatchInfo(const tagSignMatchInfo* match) {
  if (!match) return false;
  const std::string name = FieldText(match->szMatchName);
  if (m_hWnd) SetWindowText(name.c_str());
  // Stored before SetButtonState, which reads the group state.
  m_wGroupState = match->wGroupState;
  CutText(m_szMatchName, name.c_str(), 31);
  std::snprintf(m_szSignCount, sizeof m_szSignCount, "%d", match->nSignCount);
  std::snprintf(m_szPlayingCount, sizeof m_szPlayingCount, "%d", match->nPlayingCount);
  std::snprintf(m_szDuration, sizeof m_szDuration, "(约%d分钟)", match->wDuration);
  std::snprintf(m_szMatchNumber, sizeof m_szMatchNumber, "场号：%d", match->nMatchID);
  CutText(m_szNickName, FieldText(match->szNickName).c_str(), sizeof m_szNickName - 1);
  CutText(m_szWithdrawAccount, FieldText(match->szSignAccount).c_str(), sizeof m_szWithdrawAccount - 1);
  CutText(m_szWithdrawKey, FieldText(match->szSignKey).c_str(), sizeof m_szWithdrawKey - 1);
  m_nWithdrawMatchID = match->nMatchID;
  m_bGuest = match->bGuest != 0;
  if (match->nMaxPlayers < 0) {
    std::snprintf(m_szPlayerLimit, sizeof m_szPlayerLimit, "人数限制至少 %d", match->nMinPlayers);
  } else {
    std::snprintf(m_szPlayerLimit, sizeof m_szPlayerLimit, "人数限制 %d-%d", match->nMinPlayers, match->nMaxPlayers);
  }
  // The page of the match, or with the page flag that of its ten-thousand block.
  m_szPagePath[0] = '\0';
  // With the flag set, IDs above 10000 share the page of their block, so 23456 gives 2.html;
  // without the flag, 23456 gives 23456.html. With the flag set and an ID of 10000 or less, the
  // path stays empty and about:blank is shown.
  if (!match->nPageFlag || match->nMatchID > 10000) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    const int page = match->nPageFlag ? match->nMatchID / 10000 : match->nMatchID;
    std::snprintf(m_szPagePath, sizeof m_szPagePath, "%s\\Data\\gameinfo\\%d.html", folder, page);
  }
  m_PageView.Navigate(m_szPagePath[0] ? m_szPagePath : "about:blank");
  for (CSkinRadio& option : m_rdoOptions) option.SetCheck(0);
  // Copied before RefreshConditions, which reads szEnterFor from this copy.
  m_MatchInfo = *match;
  // The first call sets m_nButtonState, which RefreshConditions checks for kStateContinue.
  // RefreshConditions may then enable the sign button, and the second call disables it again where
  // the look or the guest flag requires.
  SetButtonState(match->nButtonState);
  RefreshConditions();
  SetButtonState(match->nButtonState);
  if (m_hWnd) Invalidate(FALSE);
  return true;
}

void CDepictDlg::SetButtonState(int state) {
  struct Look {
    UINT picture;
    int cells;
    bool disables;
  };
  static const Look kLooks[] = {{2006, 4, false}, {2006, 4, false}, {4007, 1, true}, {4008, 1, true},
                                {4011, 1, true},  {2005, 4, false}, {4009, 4, false}};
  // An out-of-range state keeps the current look and state, but the guest handling below still
  // runs. A look that does not disable leaves the button's enabled state as it was.
  if (state >= kStateSignUp && state <= kStateContinue) {
    // kLooks is indexed by state minus one: seven looks, the first two alike.
    const Look& look = kLooks[state - 1];
    // Outside group state 3, the member sign-up state clears the guest flag, so the guest picture
    // and disabling below are skipped.
    if (state == kStateSignUpMember && m_wGroupState != 3) m_bGuest = false;
    m_btnSign.SetButtonImage(look.picture, m_hModule, kSkinPngResource, look.cells);
    if (look.disables && m_btnSign.m_hWnd) m_btnSign.EnableWindow(FALSE);
    m_nButtonState = state;
  }
  if (m_bGuest) {
    m_btnSecond.SetButtonImage(4016, m_hModule, kSkinPngResource, 4);
    if (m_btnSign.m_hWnd) m_btnSign.EnableWindow(FALSE);
  } else {
    m_btnSecond.SetButtonImage(2007, m_hModule, kSkinPngResource, 4);
  }
}

bool CDepictDlg::RefreshConditions() {
  // Without a sink, nothing is touched and false is returned.
  if (!m_pItemSink) return false;
  for (int i = 0; i < kOptions; ++i) {
    if (m_rdoOptions[i].m_hWnd) m_rdoOptions[i].ShowWindow(SW_HIDE);
    // All radios are hidden and all options cleared first, so an empty or unreadable list leaves
    // none shown. False is then returned, and the sign button keeps its state.
    m_Options[i] = tagEnterOption{};
  }
  m_szUnmetNote[0] = '\0';
  const std::string text = FieldText(m_MatchInfo.szEnterFor);
  Json::Value list;
  if (text.empty() || !NEngine::ParseJsonText(text.data(), text.size(), list) || !list.isArray()) {
    return false;
  }
  const bool continuing = m_nButtonState == kStateContinue;
  auto enableSign = [this](bool enable) {
    if (m_btnSign.m_hWnd) m_btnSign.EnableWindow(enable);
  };
  bool allMet = true, optionMet = false;
  int collected = 0;
  for (Json::ArrayIndex j = 0; j < list.size() && collected < kOptions; ++j) {
    const Json::Value& element = list[j];
    // Each element must be an [id, count] pair of integers. Anything else gets id 0 and type 0 and
    // counts as unmet.
    const bool readable = element.isArray() && element.size() >= 2 && element[0].isInt() && element[1].isInt();
    const uint16_t id = readable ? static_cast<uint16_t>(element[0].asInt()) : 0;
    const int32_t count = readable ? element[1].asInt() : 0;
    const uint16_t type = readable ? m_pItemSink->GetEnterForType(id) : 0;
    tagEnterOption record;
    bool met = false;
    if (type >= 1 && type <= 9) {
      // Only types 1 to 9 are checked. Type 5 is a list of conditions handled by
      // CheckConditionList; the other types go to the sink with the count.
      met = type == 5 ? CheckConditionList(id, &record) : m_pItemSink->CheckEnterFor(id, count, &record);
    }
    record.szText[sizeof record.szText - 1] = '\0';
    // A one-element list fills the first radio whatever its cbOptional. It alone decides the sign
    // button, which is enabled when the condition is met or the state is continuing.
    if (list.size() == 1) {
      CSkinRadio& option = m_rdoOptions[0];
      if (option.m_hWnd) option.EnableWindow(met);
      if (met) option.SetCheck(1);
      if (!met) CutText(m_szUnmetNote, kUnmet, sizeof m_szUnmetNote - 1);
      enableSign(met || continuing);
      m_Options[0].cbOptional = met ? 1 : 0;
      m_Options[0].wConditionID = id;
      std::memcpy(m_Options[0].szText, record.szText, sizeof record.szText);
      if (option.m_hWnd) option.ShowWindow(SW_SHOW);
      return true;
    }
    // cbOptional 0 marks a required condition: any unmet one clears allMet and sets the note. 1
    // marks an option, collected up to kOptions. Other values are ignored.
    if (record.cbOptional == 0) {
      if (!met) {
        allMet = false;
        CutText(m_szUnmetNote, kUnmet, sizeof m_szUnmetNote - 1);
      }
    } else if (record.cbOptional == 1) {
      tagEnterOption& option = m_Options[collected++];
      option.cbOptional = met ? 1 : 0;
      option.wConditionID = id;
      std::memcpy(option.szText, record.szText, sizeof record.szText);
      if (met) optionMet = true;
    }
  }
  for (int i = kOptions - 1; i >= 0; --i) {
    CSkinRadio& radio = m_rdoOptions[i];
    if (!m_Options[i].szText[0] || !radio.m_hWnd) continue;
    radio.ShowWindow(SW_SHOW);
    const bool met = m_Options[i].cbOptional != 0;
    // When a required condition fails, every shown option is disabled. Otherwise only met options
    // are enabled and checked.
    if (allMet) {
      if (met) radio.SetCheck(1);
      radio.EnableWindow(met);
    } else {
      radio.EnableWindow(FALSE);
    }
  }
  // Example: with one required condition met and two options both unmet, the sign button stays
  // disabled unless the state is continuing.
  enableSign((allMet && optionMet) || continuing);
  return true;
}

bool CDepictDlg::CheckConditionList(uint16_t id, tagEnterOption* record) {
  char list[32] = {};
  // The sink's text is forced to end within 32 bytes. An empty text fails the condition.
  if (!m_pItemSink->GetEnterForText(id, list)) list[0] = '\0';
  list[sizeof list - 1] = '\0';
  if (!list[0]) return false;
  bool met = true;
  const char* at = list;
  // Pieces of the form condition,count are joined by '|': 3,1|4,2 checks condition 3 with 1, then
  // condition 4 with 2. A failed check clears met, but the remaining pieces are still checked. An
  // empty piece, or one without a comma, fails and stops, so a trailing '|' fails the list.
  while (*at) {
    const char* end = std::strchr(at, '|');
    const std::string piece = end ? std::string(at, end) : std::string(at);
    const size_t comma = piece.find(',');
    if (piece.empty() || comma == std::string::npos) {
      met = false;
      break;
    }
    const int condition = std::atoi(piece.substr(0, comma).c_str());
    const int count = std::atoi(piece.substr(comma + 1).c_str());
    tagEnterOption scratch;
    if (!m_pItemSink->CheckEnterFor(condition, count, &scratch)) met = false;
    if (!end) break;
    at = end + 1;
  }
  // Once the list is read, the record comes from the list condition itself, with count 1; this
  // call's result is not used.
  m_pItemSink->CheckEnterFor(id, 1, record);
  return met;
}

void CDepictDlg::OnPaint() {
  CBufferedPaint paint(this);
  CDC& buffer = paint.Dc();
  {
    CImageHandle back(&m_ImageBack);
    if (back.IsResourceValid()) {
      back->AlphaBlend(buffer, 0, 0, back->GetWidth(), back->GetHeight(), 0, 0, back->GetWidth(), back->GetHeight(),
                       255, AC_SRC_OVER);
    }
    CImageHandle icons(&m_ImageIcons);
    if (icons.IsResourceValid()) {
      // The icons picture is taken as 17 equal-width cells, and only the first is drawn. A
      // 340-pixel picture gives 20-pixel cells.
      const int size = icons->GetWidth() / 17;
      icons->AlphaBlend(buffer, 10, 5, size, icons->GetHeight(), 0, 0, size, icons->GetHeight(), 255, AC_SRC_OVER);
    }
  }
  buffer.SetBkMode(TRANSPARENT);
  buffer.SetTextColor(kBlack);
  // The old font is restored after both painters, which switch fonts themselves.
  CFont* oldFont = buffer.SelectObject(&m_Font12);
  PaintHeader(buffer);
  PaintOptions(buffer);
  buffer.SelectObject(oldFont);
}

void CDepictDlg::PaintHeader(CDC& dc) {
  const UINT line = DT_SINGLELINE | DT_NOPREFIX;
  // Drawn only when name, duration and limit all have text. Each following part starts where the
  // previous one ended, plus 2, 7 and 20 pixels.
  if (m_szMatchName[0] && m_szDuration[0] && m_szPlayerLimit[0]) {
    dc.SelectObject(&m_FontBold);
    CRect name(40, 7, 40 + TextWidth(dc, m_szMatchName), 25);
    dc.DrawText(m_szMatchName, -1, &name, line);
    dc.SelectObject(&m_Font12);
    int x = name.right + 2;
    const char* parts[] = {m_szDuration, m_szPlayerLimit, m_szMatchNumber};
    const int gaps[] = {7, 20, 0};
    for (int i = 0; i < 3; ++i) {
      CRect place(x, 10, x + TextWidth(dc, parts[i]), 24);
      dc.DrawText(parts[i], -1, &place, line);
      x = place.right + gaps[i];
    }
  }
  // Selected again because the header branch may be skipped, and the widths below are measured
  // with this font.
  dc.SelectObject(&m_Font12);
  if (m_szSignCount[0] && m_szPlayingCount[0]) {
    CRect signCount(78, 37, 198, 49);
    dc.DrawText(m_szSignCount, -1, &signCount, line);
    char playing[300];
    std::snprintf(playing, sizeof playing, "%s%s", m_szPlayingCount, "人正在激战中");
    CRect place(20, 71, 148, 83);
    dc.DrawText(playing, -1, &place, line);
  }
  const std::string start = FieldText(m_MatchInfo.szStartTime);
  // Group state 3 with a start time draws three pieces side by side, with the time in red;
  // otherwise one fixed text is drawn.
  if (m_wGroupState == 3 && !start.empty()) {
    int x = 78;
    const char* before = "将于";
    CRect place(x, 54, x + TextWidth(dc, before), 83);
    dc.DrawText(before, -1, &place, line);
    x = place.right;
    dc.SetTextColor(kRed);
    CRect time(x, 54, x + TextWidth(dc, start.c_str()), 83);
    dc.DrawText(start.c_str(), -1, &time, line);
    dc.SetTextColor(kBlack);
    CRect after(time.right, 54, time.right + TextWidth(dc, "开赛"), 83);
    dc.DrawText("开赛", -1, &after, line);
  } else {
    CRect place(78, 54, 78 + TextWidth(dc, "人满开赛"), 83);
    dc.DrawText("人满开赛", -1, &place, line);
  }
}

void CDepictDlg::PaintOptions(CDC& dc) {
  const UINT line = DT_SINGLELINE | DT_NOPREFIX;
  for (int i = 0; i < kOptions; ++i) {
    if (!m_Options[i].szText[0]) continue;
    // Met options are drawn in black, unmet ones in grey.
    dc.SetTextColor(m_Options[i].cbOptional ? kBlack : kGrey);
    CRect place = kOptionTexts[i];
    dc.DrawText(m_Options[i].szText, -1, &place, line);
  }
  const char* note = nullptr;
  // Only one note is drawn, chosen in this order: the guest note, then the stored unmet note, then
  // the unmet text when the first two options both exist and neither is met.
  if (m_bGuest) {
    note = "[需要注册！]";
  } else if (m_szUnmetNote[0]) {
    note = m_szUnmetNote;
  } else if (m_Options[0].szText[0] && m_Options[1].szText[0] && !m_Options[0].cbOptional && !m_Options[1].cbOptional) {
    note = kUnmet;
  }
  if (!note) return;
  dc.SelectObject(&m_Font13);
  dc.SetTextColor(kRed);
  CRect place(273, 37, 403, 49);
  dc.DrawText(note, -1, &place, line);
  dc.SelectObject(&m_Font12);
}
