/*
 * Draws a level as stars. SetLevel splits the level into a colour tier and a number of half steps,
 * SetNum shows the matching whole and half stars at the tier's picture cell, and the stars are
 * then recentred. Init must run first, because it loads the pictures and attaches the parts
 * through AddParts; the copy operations read the tooltip's parent to tell whether Init has run.
 * The mouse handlers only place, show and hide the tooltip.
 */
#include "gadgets/level.h"

#include "engine/render/dx_engine.h"
#include "platform/win32/user/display/screen.h"

namespace {

struct LevelPictures {
  const char* half;
  const char* full;
  const char* tooltip;
};

constexpr LevelPictures kCircusLevel = {"circus\\common\\level\\half.png", "circus\\common\\level\\full.png",
                                        "circus\\common\\邮件 tips.png"};
constexpr LevelPictures kLobbyLevel = {"QV\\kind_2\\比赛大厅等级0.5.PNG", "QV\\kind_2\\游戏等级.png",
                                       "QV\\Email\\邮件 tips.png"};

constexpr DWORD kTooltipColour = 0xFF36F305;
constexpr float kCentringWidth = 95;

}  // namespace

CLevel::CLevel() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_nLevel(0), m_Tooltip(NEngine::DX_ELE_CONTAINER) {}

CLevel::~CLevel() {
  m_Tooltip.RemoveAllChild();
  RemoveAllChild();
}

CLevel::CLevel(const CLevel& other)
    : NEngine::CDxContainer(other), m_nLevel(other.m_nLevel), m_Tooltip(other.m_Tooltip),
      m_TooltipText(other.m_TooltipText), m_TooltipBack(other.m_TooltipBack) {
  for (int i = 0; i < kStarSlots; ++i) {
    m_HalfStars[i] = other.m_HalfStars[i];
    m_FullStars[i] = other.m_FullStars[i];
  }
  // The tooltip being a child of the source shows that the source's Init ran; only then does the
  // copy attach its own members, never the source's.
  if (other.m_Tooltip._GetParent() == &other) AddParts();
}

CLevel& CLevel::operator=(const CLevel& other) {
  if (this == &other) return *this;
  // Own children are detached first, so AddParts below does not attach them a second time.
  m_Tooltip.RemoveAllChild();
  RemoveAllChild();
  NEngine::CDxContainer::operator=(other);
  m_nLevel = other.m_nLevel;
  for (int i = 0; i < kStarSlots; ++i) {
    m_HalfStars[i] = other.m_HalfStars[i];
    m_FullStars[i] = other.m_FullStars[i];
  }
  m_Tooltip = other.m_Tooltip;
  m_TooltipText = other.m_TooltipText;
  m_TooltipBack = other.m_TooltipBack;
  if (other.m_Tooltip._GetParent() == &other) AddParts();
  return *this;
}

void CLevel::AddParts() {
  for (NEngine::CIndexImage& star : m_HalfStars) AddChild(&star);
  for (NEngine::CIndexImage& star : m_FullStars) AddChild(&star);
  AddChild(&m_Tooltip);  // above the stars
  m_Tooltip.AddChild(&m_TooltipBack);
  m_Tooltip.AddChild(&m_TooltipText);
}

void CLevel::Init(bool circus) {
  const LevelPictures& skin = circus ? kCircusLevel : kLobbyLevel;
  m_TooltipBack.LoadResource(skin.tooltip, SRect(8, 8, 16, 16));
  AddParts();
  for (int i = 0; i < kStarSlots; ++i) {
    m_HalfStars[i]._SetPos(SPoint(kSlotWidth * i, 0));
    // Each sheet is loaded as one row of kTiers cells, so SetImage(tier) in SetNum picks the
    // tier's colour.
    m_HalfStars[i].LoadResource(skin.half, 1, kTiers);
    m_FullStars[i]._SetPos(SPoint(kSlotWidth * i, 0));
    m_FullStars[i].LoadResource(skin.full, 1, kTiers);
  }
  _SetSize(SSize(90, 20));
  m_TooltipText._SetY(28);
  m_TooltipText._SetSize(SSize(60, 14));
  m_TooltipText.SetColor(kTooltipColour);
  m_TooltipBack._SetPos(SPoint(-10, 20));
  m_TooltipBack._SetSize(SSize(80, 30));
  m_Tooltip._SetVisiable(false);
  _SetEnableMouse(true);
}

void CLevel::SetLevel(int level) {
  // The badge is hidden first, so a level below 1 leaves it hidden while the tooltip text still
  // names the level given.
  _SetVisiable(false);
  m_TooltipText.SetTextFmt("等级：%d", level);
  if (level < 1) return;
  if (level > kMaxLevel) level = kMaxLevel;
  m_nLevel = level;
  for (int i = 0; i < kStarSlots; ++i) {
    m_HalfStars[i]._SetVisiable(false);
    m_FullStars[i]._SetVisiable(false);
  }
  // Ten levels make a tier and two make a star. Level 37 gives tier 3, tenth 7, three full stars
  // and a half; level 10 gives tier 0 and five full stars; level 80 gives tier 7, the last cell.
  const int tier = (level - 1) / 10;
  const int tenth = level - 10 * tier;
  const int fullStars = tenth / 2;
  const int odd = tenth % 2;
  SetNum(odd, fullStars, tier);
  _SetVisiable(true);
  const int shown = fullStars + odd;
  for (int i = 0; i < kStarSlots; ++i) {
    // Centres the shown stars in kCentringWidth: for level 37, with four stars shown, slot i sits
    // at (95 - 76) / 2 + 19i = 9.5 + 19i.
    const float x = (kCentringWidth - kSlotWidth * shown) / 2 + kSlotWidth * i;
    m_HalfStars[i]._SetX(x);
    m_FullStars[i]._SetX(x);
  }
}

void CLevel::SetNum(int odd, int fullStars, int tier) {
  if (fullStars > kStarSlots) fullStars = kStarSlots;
  for (int i = 0; i < fullStars; ++i) {
    m_FullStars[i].SetImage(static_cast<DWORD>(tier));
    m_FullStars[i]._SetVisiable(true);
  }
  if (odd != 0 && fullStars < kStarSlots) {
    m_HalfStars[fullStars].SetImage(static_cast<DWORD>(tier));
    m_HalfStars[fullStars]._SetVisiable(true);
  }
}

bool CLevel::OnMouseMoved(const NEngine::SMouseEvent&) {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  POINT cursor;
  if (engine != nullptr && GetCursorPos(&cursor)) {
    engine->ScreenToClient(&cursor);
    RECT render = {0, 0, 0, 0};
    engine->GetRenderRect(&render);
    const SSize& back = m_TooltipBack._GetSize();
    const int x = static_cast<int>(cursor.x - GetRealX());
    const int y = static_cast<int>(cursor.y - GetRealY());
    // The tooltip goes 10 to the right of the cursor unless the test against the render
    // rectangle's right edge fails, and then its width plus 10 to the left. Vertically it stays
    // level with the cursor, or rises by its height plus 10, by the same test against the bottom
    // edge.
    const float tipY = y + 10 < render.bottom - back.height ? y : y - back.height - 10;
    const float tipX = render.right - back.width > x + 10 ? x + 10 : x - back.width - 10;
    m_Tooltip._SetPos(SPoint(tipX, tipY));
  }
  // Without the engine or the cursor position, the tooltip still shows where it last was.
  m_Tooltip._SetVisiable(true);
  return true;
}

bool CLevel::OnMouseLeave(const NEngine::SMouseEvent&) {
  m_Tooltip._SetVisiable(false);
  return true;
}
