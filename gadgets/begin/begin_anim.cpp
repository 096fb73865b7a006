/*
 * Builds and plays the opening animation of a match round. Init runs once: it places every part
 * from the module's layout, gives each timed part one frame time, builds the final and try-out
 * looks and records the title's resting place in g_titlePosition. SetPlayerInfo must follow Init
 * and rebuilds the whole time line for each round, hiding every part, showing the score and
 * scheduling the player group, the look chosen by kind, the VS flashes, lightning stills and title
 * slides at fixed frames. Play shows and starts it, and OnComplete hides it again.
 */
#include "gadgets/begin/begin_anim.h"

#include <string>

#include "engine/render/dx_engine.h"
#include "gadgets/begin/layout_reader.h"
#include "gadgets/gadgets_module.h"

namespace {

const char kVsFlash[] = "circus\\common\\begin\\vs2.png";
const char kVsGlow[] = "circus\\common\\begin\\vs3.png";
const char kEndFolder[] = "circus\\common\\begin\\结束";
const char kLightningStill[] = "circus\\common\\begin\\决赛闪电\\8.png";

// Where Init put the title; each round slides it in to here and out from here.
SPoint g_titlePosition;

// The time line of a round, in frames.
constexpr int kPlayersStart = 3;
constexpr int kLightningStart = 6;
constexpr int kRingStart = 14;
constexpr int kCountdownStart = 18;
constexpr int kVsFlashStart = 19;
constexpr int kVsGlowStart = 29;
// The title leaves over frames 43 to 45, overlapping the end sequence that starts at 44.
constexpr int kTitleOutStart = 43;
constexpr int kEndStart = 44;
// The lightning still flashes in these frames, five at a time.
constexpr int kStillStarts[] = {14, 24, 39};
// With the starts above, the still shows in frames 14 to 18, 24 to 28 and 39 to 43.
constexpr int kStillFrames = 5;
constexpr int kTitleSlideFrames = 3;

}  // namespace

CBeginAnim::CBeginAnim() : m_bInitialised(false), m_nMode(0), m_pStartSound(nullptr) {}

CBeginAnim::~CBeginAnim() {
  // The frames name the members: they go first, while the members still exist.
  RemoveAllFrame();
  RemoveAllChild();
}

// Returns null for a count outside kMinPlayers to kMaxPlayers; the array's order must match
// groupIds in Init.
CPlayerGroup* CBeginAnim::GetGroup(int players) {
  CPlayerGroup* groups[] = {&m_TwoUser, &m_ThreeUser, &m_FourUser, &m_FiveUser, &m_SixUser, &m_SevenUser, &m_EightUser};
  if (players < CPlayerGroup::kMinPlayers || players > CPlayerGroup::kMaxPlayers) return nullptr;
  return groups[players - CPlayerGroup::kMinPlayers];
}

void CBeginAnim::Place(NEngine::CDxElement& part, const char* id) {
  AddChild(&part);
  part._SetPos(CLayoutReader::FindItem(id).position);
}

bool CBeginAnim::Init(NEngine::ScreenMode mode) {
  // A second call changes nothing and returns false; the flag is set before loading, so a failed
  // layout still counts as initialised.
  if (m_bInitialised) return false;
  m_bInitialised = true;
  // A missing or damaged layout is reported by the reader and leaves every part at the origin.
  CLayoutReader::LoadModuleLayout(NGadgets::GetModuleInstance());
  CLayoutReader::SetScreenMode(static_cast<BYTE>(mode));

  // There is one layout item per group, in the same order as GetGroup's array.
  const char* groupIds[] = {"InstanceID_301", "InstanceID_302", "InstanceID_336", "InstanceID_337",
                            "InstanceID_338", "InstanceID_339", "InstanceID_303"};
  for (int players = CPlayerGroup::kMinPlayers; players <= CPlayerGroup::kMaxPlayers; ++players) {
    CPlayerGroup* group = GetGroup(players);
    Place(*group, groupIds[players - CPlayerGroup::kMinPlayers]);
    group->LayoutGroup();
  }

  Place(m_Title, "InstanceID_310");
  m_Title.Layout();

  Place(m_VsFlash, "InstanceID_311");
  m_VsFlash.AddFrameIndexImage(kVsFlash, 1, 5, SPoint(0, 0), -1);
  m_VsFlash.AddNullFrame(1);
  Place(m_VsGlow, "InstanceID_311");
  m_VsGlow.AddFrameIndexImage(kVsGlow, 1, 10, SPoint(0, 0), -1);
  m_VsGlow.AddNullFrame(1);

  Place(m_LightningStill, "InstanceID_304");
  m_LightningStill.LoadResource(kLightningStill);

  Place(m_EndSequence, "InstanceID_304");
  m_EndSequence.AddFrameDirImage(kEndFolder, SPoint(0, 0), -1);
  m_EndSequence.AddNullFrame(1);

  NEngine::CCartoonEx* timed[] = {
      this,         &m_VsFlash,         &m_VsGlow,     &m_EndSequence,     &m_FinalCountdown,
      &m_FinalRing, &m_TryOutCountdown, &m_TryOutRing, &m_TryOutLightning, &m_FinalLightning};
  // Every cartoon ticks at kFrameTime, so a frame number in SetPlayerInfo means the same moment
  // for each.
  for (NEngine::CCartoonEx* cartoon : timed) cartoon->initTime(kFrameTime, 1);

  // Both looks are built once here, so each round only chooses one.
  BuildFinal();
  BuildTryOut();

  // This is taken after layout and before any slide; each round slides relative to it, not to
  // wherever a cut-short round left the title.
  g_titlePosition = m_Title._GetPos();
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  m_pStartSound = engine ? engine->GetMusic(kStartSound) : nullptr;
  // The layout document is needed only while the parts are placed.
  CLayoutReader::ReleaseDocument();
  return true;
}

void CBeginAnim::BuildFinal() {
  BuildLook(m_FinalLightning, "circus\\common\\begin\\决赛闪电", m_FinalCountdown, "circus\\common\\begin\\决赛",
            m_FinalRing, "circus\\common\\begin\\决赛光圈.png");
}

void CBeginAnim::BuildTryOut() {
  BuildLook(m_TryOutLightning, "circus\\common\\begin\\初赛闪电", m_TryOutCountdown, "circus\\common\\begin\\预赛",
            m_TryOutRing, "circus\\common\\begin\\初赛光圈.png");
}

void CBeginAnim::BuildLook(NEngine::CCartoonEx& lightning, const char* lightningFolder, NEngine::CCartoonEx& countdown,
                           const char* countdownPrefix, NEngine::CCartoonEx& ring, const char* ringPicture) {
  Place(lightning, "InstanceID_304");
  lightning.AddFrameDirImage(lightningFolder, SPoint(0, 0), -1);
  lightning.AddNullFrame(1);
  Place(countdown, "InstanceID_203");
  BuildCountdown(countdown, countdownPrefix);
  Place(ring, "InstanceID_228");
  ring.AddFrameIndexImage(ringPicture, 1, 10, SPoint(0, 0), -1);
  ring.AddNullFrame(1);
}

// "3", "2" and "1", ten frames apart: the four cells of each, the last one held five frames more
// (but not the last picture's), then an empty frame.
void CBeginAnim::BuildCountdown(NEngine::CCartoonEx& countdown, const char* prefix) {
  countdown.AddNullFrame(kCountdownFrames);
  const char* const suffixes[] = {"_03.png", "_02.png", "_01.png"};
  for (int i = 0; i < 3; ++i) {
    // i = 0 shows cells at frames 0 to 3 and holds the fourth through 4 to 8; i = 1 uses 10 to 13,
    // held through 14 to 18; i = 2 uses 20 to 23, unheld.
    const int start = 10 * i;
    countdown.AddFrameIndexImage((std::string(prefix) + suffixes[i]).c_str(), 1, 4, SPoint(0, 0), start);
    if (i == 2) break;
    NEngine::FrameDataList& last = countdown.GetFrameData(start + 3);
    // The last entry in frame start+3 is the fourth cell just added; it is added again for five
    // frames from start+4.
    NEngine::FrameData* entry = last.GetAt(last.GetSize() - 1);
    if (entry && entry->m_pElement) countdown.AddFrameElement(entry->m_pElement, 5, NEngine::Propertys(), start + 4);
  }
}

bool CBeginAnim::SetPlayerInfo(const BeginAnimInfoArray& players, int score, _MODE kind) {
  // This clears the previous round's time line, which would otherwise play along with this one.
  RemoveAllFrame();
  m_nMode = kind;
  for (int count = CPlayerGroup::kMinPlayers; count <= CPlayerGroup::kMaxPlayers; ++count) {
    GetGroup(count)->_SetVisiable(false);
  }
  // A round cut short leaves its parts where they stood; the new time line may not name them
  // (the other look's), so none may stay on screen.
  NEngine::CDxElement* parts[] = {&m_VsFlash,         &m_VsGlow,        &m_EndSequence,     &m_LightningStill,
                                  &m_FinalCountdown,  &m_FinalRing,     &m_TryOutCountdown, &m_TryOutRing,
                                  &m_TryOutLightning, &m_FinalLightning};
  for (NEngine::CDxElement* part : parts) part->_SetVisiable(false);
  m_Title.GetNumber().ShowNumber(score);
  AddNullFrame(kFrameCount);

  const SPoint title = g_titlePosition;
  // The title slides in from kTitleSlide to the right of its resting place over frames 0 to 2.
  AddFrameMove(&m_Title, kTitleSlideFrames, SPoint(title.x + kTitleSlide, title.y), title, 0);
  NextVisiableFrame(kTitleSlideFrames - 1);

  // With a player count outside the allowed range no group is shown and the method returns false,
  // though the rest of the round still plays.
  CPlayerGroup* group = GetGroup(players.GetSize());
  if (group) {
    group->FillGroup(players);
    AddCartoon(group, kPlayersStart);
  }

  const NEngine::Propertys none;
  // The lightning, ring and countdown come from the look chosen by kind.
  AddCartoon(&GetLightning(kind), kLightningStart);
  AddFrameElement(&m_LightningStill, kStillFrames, none, kStillStarts[0]);
  AddCartoon(&GetRing(kind), kRingStart);
  AddCartoon(&GetCountdown(kind), kCountdownStart);
  AddCartoon(&m_VsFlash, kVsFlashStart);
  AddFrameElement(&m_LightningStill, kStillFrames, none, kStillStarts[1]);
  AddCartoon(&m_VsGlow, kVsGlowStart);
  AddFrameElement(&m_LightningStill, kStillFrames, none, kStillStarts[2]);
  AddFrameMove(&m_Title, kTitleSlideFrames, title, SPoint(title.x - kTitleSlide, title.y), kTitleOutStart);
  AddCartoon(&m_EndSequence, kEndStart);
  return group != nullptr;
}

void CBeginAnim::Play() {
  _SetVisiable(true);
  NEngine::CCartoonEx::Play(false);
  if (m_pStartSound) m_pStartSound->Play(1, 0, 0);
}

void CBeginAnim::OnComplete() {
  // The animation is hidden again when the time line ends, before the base class's completion
  // runs.
  _SetVisiable(false);
  NEngine::CCartoonEx::OnComplete();
}
