/*
 * Loads tips from an ini file and shows one at random in a three-piece bubble under its owner
 * panel. The constructor reads tips.ini from the current folder. LoadTips frees any earlier tips,
 * reads the interval and the tip counts of the AllGame section and of the running game's section,
 * then copies each tip into a buffer of its own. ShowGameInformation starts a timer that calls
 * ShowTip every interval, and ShowTip sizes and places the pictures and the text around the tip's
 * measured width. The tip array and its count are owned here and released by FreeTips.
 */
#include "tourney/views/game_information.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/ini.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/global_unit.h"

const char CGameInformation::kNoTipsText[] = "tips.ini配置文件错误...";

namespace {

constexpr float kBubbleHeight = 37;
constexpr float kTextHeight = 16;

// A count from the file, kept within what the bubble reads.
int32_t TipCount(const char* section, const char* key, const char* ini) {
  // The unsigned result is read as signed, so a negative entry becomes 0 and a count above 500 is
  // clamped: a count of 1000 reads only 500 keys.
  const int32_t count = static_cast<int32_t>(GetPrivateProfileIntA(section, key, 0, ini));
  if (count < 0) return 0;
  return count > CGameInformation::kMaxSectionTips ? CGameInformation::kMaxSectionTips : count;
}

}  // namespace

CGameInformation::CGameInformation()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER),
      m_ppTips(nullptr),
      m_nTipCount(0),
      m_nOwnerWidth(0),
      m_nOwnerHeight(0),
      m_nInterval(kDefaultInterval) {
  char folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  // If the call fails or the path does not fit, the bubble has no tips and shows kNoTipsText.
  if (length == 0 || length >= sizeof folder) return;
  const std::string ini = std::string(folder) + "\\tips.ini";
  LoadTips(ini.c_str());
}

CGameInformation::~CGameInformation() {
  KillGameTimer(kTimerTip);
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgLeft, &m_imgMiddle, &m_imgRight, &m_txtTip})
    RemoveChild(child);
  FreeTips();
}

void CGameInformation::FreeTips() {
  // Only the first m_nTipCount entries are freed, which are the ones LoadTips filled; a stopped
  // load may leave later entries unset.
  for (int32_t i = 0; i < m_nTipCount; ++i) CSimpleMemoryManager::Free(m_ppTips[i]);
  CSimpleMemoryManager::Free(m_ppTips);
  m_ppTips = nullptr;
  m_nTipCount = 0;
}

void CGameInformation::LoadTips(const char* iniPath) {
  FreeTips();
  const char* ini = iniPath ? iniPath : "";
  const int32_t seconds = static_cast<int32_t>(GetPrivateProfileIntA("Time", "time", kDefaultInterval, ini));
  // A zero or negative interval would change the tip on every frame.
  m_nInterval = seconds >= 1 && seconds <= kMaxInterval ? seconds : kDefaultInterval;

  // The keys of every tip, the general ones first.
  std::vector<std::pair<std::string, std::string>> keys;
  const int32_t general = TipCount("AllGame", "AllGame_count", ini);
  for (int32_t i = 0; i < general; ++i) keys.emplace_back("AllGame", "AllGame_" + std::to_string(i));
  const char* game = g_GlobalUnit.m_szGameName;
  if (*game) {
    char key[CGlobalUnit::kTextSize + 16];
    // A game's count key is its name plus _count, and its tip keys are its name plus an index: a
    // game X reads X_count, then X_0, X_1 and so on.
    std::snprintf(key, sizeof key, "%s_%s", game, "count");
    const int32_t own = TipCount(game, key, ini);
    for (int32_t i = 0; i < own; ++i) {
      std::snprintf(key, sizeof key, "%s_%d", game, i);
      keys.emplace_back(game, key);
    }
  }
  // With no keys nothing is allocated, m_ppTips stays null, and ShowTip falls back to kNoTipsText.
  if (keys.empty()) return;

  m_ppTips = static_cast<char**>(CSimpleMemoryManager::Malloc(static_cast<int>(keys.size() * sizeof(char*))));
  if (!m_ppTips) return;
  for (const auto& key : keys) {
    char* tip = static_cast<char*>(CSimpleMemoryManager::Malloc(kTipSize));
    // A failed allocation stops the reading; the tips copied so far stay counted and usable.
    if (!tip) break;
    // Read wider than the tip keeps, so that a long one is cut between characters, not inside one.
    char value[kTipSize * 4] = {};
    GetPrivateProfileStringA(key.first.c_str(), key.second.c_str(), "", value, sizeof value, ini);
    tourney::CopyCut(tip, kTipSize, value);
    m_ppTips[m_nTipCount++] = tip;
  }
}

const char* CGameInformation::GetTip(int32_t index) const {
  return index >= 0 && index < m_nTipCount ? m_ppTips[index] : nullptr;
}

int CGameInformation::MeasureTip(const char* tip) {
  int single = 0, wide = 0;
  for (const char* c = tip; c && *c; ++c) {
    if (static_cast<unsigned char>(*c) < 0x80) {
      ++single;
    } else {
      ++wide;
    }
  }
  // The bytes from 0x80 up go in pairs; an odd last one takes no room.
  return 6 * single + 12 * (wide / 2);
}

void CGameInformation::InitGameInformation(int ownerWidth, int ownerHeight) {
  m_nOwnerWidth = ownerWidth;
  m_nOwnerHeight = ownerHeight;
  AddChild(&m_imgLeft);
  AddChild(&m_imgMiddle);
  AddChild(&m_imgRight);
  AddChild(&m_txtTip);
  m_imgLeft.LoadResource("circus\\infoL.png");
  m_imgMiddle.LoadResource("circus\\infoc.png");
  m_imgRight.LoadResource("circus\\infor.png");
  m_txtTip.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTip.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  m_txtTip.SetColor(0xFFFFFFFF);
}

void CGameInformation::ShowGameInformation(bool show) {
  if (!show) {
    m_txtTip.SetText("");
    KillGameTimer(kTimerTip);
    return;
  }
  // A tip already showing is kept, and the call returns without touching the timer.
  if (!m_txtTip.GetText().empty()) return;
  ShowTip();
  // Seconds become milliseconds, so the default 5 gives a 5000 ms timer; the 3600 cap keeps the
  // product well within a DWORD.
  SetGameTimer(kTimerTip, static_cast<DWORD>(m_nInterval) * 1000, NEngine::CGameTimer::INFINITE_FIRES);
}

bool CGameInformation::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id == kTimerTip) ShowTip();
  return true;
}

void CGameInformation::ShowTip() {
  // The random index falls in 0 to count-1; with no tips the fixed error text is shown instead.
  const char* tip = m_nTipCount > 0 ? m_ppTips[qvwin::crt::rand() % m_nTipCount] : kNoTipsText;
  const float width = static_cast<float>(MeasureTip(tip));
  const float top = static_cast<float>(m_nOwnerHeight) + 19;
  m_imgMiddle._SetSize(SSize(width, kBubbleHeight));
  // The middle strip is shifted by half the difference of the two caps so the whole bubble is
  // centred under the owner: owner 400, tip 120 and caps of 10 each give x = 200 - 60 = 140, and
  // the bubble spans 130 to 270.
  const float x = static_cast<float>(m_nOwnerWidth / 2) - width / 2 + m_imgLeft._GetWidth() / 2 -
                  m_imgRight._GetWidth() / 2;
  m_imgMiddle._SetPos(SPoint(x, top));
  m_imgLeft._SetPos(SPoint(x - m_imgLeft._GetWidth(), top));
  m_imgRight._SetPos(SPoint(x + width, top));
  // The text sits 11 pixels below the bubble's top, inside its 37-pixel height.
  m_txtTip._SetPos(SPoint(x, static_cast<float>(m_nOwnerHeight) + 30));
  m_txtTip._SetSize(SSize(width, kTextHeight));
  m_txtTip.SetText(tip);
}
