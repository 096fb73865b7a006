/*
 * Draws the match description panel: a background, the nine-digit number row, six texts placed
 * from one table, and a clock that counts seconds up on a repeating game timer. InitGameBewrite
 * builds the children before SetGameBewrite or StartClock fills them. The destructor stops the
 * timer and detaches the children.
 */
#include "tourney/match/game_bewrite.h"

#include <cstdio>

#include "platform/win32/user/display/draw_text_flags.h"

namespace {

constexpr uint32_t kClockEnd = 0xFFFFFFFFu;
constexpr uint32_t kMostHours = 99;

struct tagTextPlace {
  NEngine::CDxText* text;
  float x, y, width, height;
  DWORD colour;
};

}  // namespace

CGameBewrite::CGameBewrite() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_dwClock(0) {}

CGameBewrite::~CGameBewrite() {
  KillGameTimer(kTimerClock);
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBackground, &m_FiveSerial, &m_txtMatchName, &m_txtRound, &m_txtPhase, &m_txtPlayers, &m_txtNote,
           &m_txtClock}) {
    RemoveChild(child);
  }
}

bool CGameBewrite::InitGameBewrite() {
  m_imgBackground.LoadResource("circus\\depict\\ground.png");
  AddChild(&m_imgBackground);
  AddChild(&m_FiveSerial);
  m_FiveSerial.InitFiveSerial("circus\\depict\\serial.png");
  m_FiveSerial.SetPlace(SPoint(75, 68));
  // Each entry gives a text's x, y, width, height and colour. The loop sets every text to left
  // alignment, and the lines after it adjust the match name, the note and the clock.
  const tagTextPlace places[] = {
      {&m_txtMatchName, 0, 8, 200, 14, 0xFAFAFAFA},  {&m_txtRound, 26, 51, 200, 14, 0xFA1485C7},
      {&m_txtPhase, 26, 38, 200, 14, 0xFA141414},    {&m_txtPlayers, 70, 91, 100, 14, 0xFA141414},
      {&m_txtNote, 14, 106, 175, 30, 0xFAFA0505},    {&m_txtClock, 138, 91, 60, 14, 0xFA141414},
  };
  for (const tagTextPlace& place : places) {
    AddChild(place.text);
    place.text->_SetPos(SPoint(place.x, place.y));
    place.text->_SetSize(SSize(place.width, place.height));
    place.text->SetColor(place.colour);
    place.text->SetAlignHorizontal(NEngine::ALIGN_LEFT);
  }
  m_txtMatchName.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_txtNote.SetAutoBreak(DT_WORDBREAK);
  m_txtMatchName.SetFont(14, 0, 700, 0, 0, 0, "宋体");
  m_txtNote.SetFont(13, 0, 200, 0, 0, 0, "宋体");
  m_txtClock.SetFont(13, 0, 200, 0, 0, 0, "宋体");
  _SetSize(m_imgBackground._GetSize());
  return true;
}

bool CGameBewrite::SetGameBewrite(const char* matchName, const char* phase, const char* system, const char* round,
                                  int32_t number, int32_t players, const char* note) {
  auto text = [](const char* value) { return value ? value : ""; };
  m_txtMatchName.SetText(text(matchName));
  m_txtPhase.SetTextFmt("%s  %s", text(phase), text(system));
  m_txtRound.SetText(text(round));
  m_txtPlayers.SetTextFmt("%d", players);
  // A negative number leaves the row showing its previous value.
  m_FiveSerial.SetNumber(number);
  m_txtNote.SetText(text(note));
  return true;
}

bool CGameBewrite::StartClock(int32_t seconds) {
  m_txtClock.SetText("00 00 00");
  // Counting starts from the given seconds, with a negative start treated as 0. The old timer is
  // killed first so that only one timer keeps ticking.
  m_dwClock = seconds < 0 ? 0 : static_cast<uint32_t>(seconds);
  KillGameTimer(kTimerClock);
  SetGameTimer(kTimerClock, kClockTick, NEngine::CGameTimer::INFINITE_FIRES);
  return true;
}

void CGameBewrite::FormatClock(uint32_t seconds, char* out, size_t size) {
  uint32_t hours = seconds / 3600;
  // Only the hours are capped; minutes and seconds still come from the full count. For example,
  // 3725 gives "01 02 05" and 400000 gives "99 06 40".
  if (hours > kMostHours) hours = kMostHours;
  const uint32_t minutes = seconds / 60 % 60;
  const uint32_t rest = seconds % 60;
  std::snprintf(out, size, "%02u %02u %02u", hours, minutes, rest);
}

bool CGameBewrite::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id != kTimerClock) return true;
  // At the largest value the count stops instead of wrapping to 0, and the tick returns false.
  if (m_dwClock == kClockEnd) return false;
  ++m_dwClock;
  char text[16];
  FormatClock(m_dwClock, text, sizeof text);
  m_txtClock.SetText(text);
  return true;
}
