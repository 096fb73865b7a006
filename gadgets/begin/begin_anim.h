// The VS animation a game plug-in shows when a match round starts, 5.3 seconds at 100 ms a frame:
// the base-score title slides in, the players' panels slide in from both sides, lightning strikes,
// VS flashes and a countdown of three pictures runs, then an end sequence plays and the animation
// hides itself and fires "CARTOON_COMPLETED". The final round and the preliminary rounds each have
// their own lightning, ring and countdown. Its geometry comes from the library's layout resource.
//
// A plug-in creates the object and adds it to its scene, calls Init once with the screen mode,
// then for each round SetPlayerInfo and Play, and hooks "CARTOON_COMPLETED" on it to learn the
// end. The animation sets neither its position nor its visibility before Play.
//
// User-interface thread only, on the engine's game timers.
#pragma once

#include <cstdint>

#include "engine/base/singleton.h"
#include "engine/resources/music.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/widgets/ui_info_records.h"
#include "gadgets/begin/player_group.h"
#include "gadgets/begin/player_groups.h"
#include "gadgets/begin/title.h"

// The round: 0 the final, anything else a preliminary round.
typedef int32_t _MODE;

class CBeginAnim : public NEngine::CCartoonEx, public NEngine::CSingleton<CBeginAnim> {
 public:
  static constexpr int kFrameTime = 100;
  static constexpr int kFrameCount = 53;
  static constexpr int kCountdownFrames = 26;
  // How far the title slides in from the right and out to the left.
  static constexpr float kTitleSlide = 500;
  static constexpr const char* kStartSound = "circus.aud/VS动画.mp3";

  // Registers itself as the one instance; round kind 0, no sound.
  CBeginAnim();
  ~CBeginAnim() override;
  // The animation's parts are its members and children: a copy would share them.
  CBeginAnim(const CBeginAnim&) = delete;
  CBeginAnim& operator=(const CBeginAnim&) = delete;

  // Reads the layout for the screen mode (1 normal, any other the small screen) and builds every
  // part. Once per object: false, with nothing added, on a second call.
  bool Init(NEngine::ScreenMode mode);
  // Fills the panels of the round's player count and builds the round's time line. Players are
  // shown for 2 to 8 of them; another count is refused (false): the animation then plays without
  // panels.
  bool SetPlayerInfo(const BeginAnimInfoArray& players, int score, _MODE kind);
  // Shows the animation, plays it once from its first frame tick, and starts the sound.
  void Play();

  _MODE GetRoundKind() const { return m_nMode; }
  // The group of a player count from 2 to 8; null for another.
  CPlayerGroup* GetGroup(int players);
  CTitle& GetTitle() { return m_Title; }
  NEngine::CCartoonEx& GetVsFlash() { return m_VsFlash; }
  NEngine::CCartoonEx& GetVsGlow() { return m_VsGlow; }
  NEngine::CCartoonEx& GetEndSequence() { return m_EndSequence; }
  NEngine::CDxImage& GetLightningStill() { return m_LightningStill; }
  // The parts of one look: final for kind 0, preliminary for any other.
  NEngine::CCartoonEx& GetLightning(_MODE kind) { return kind == 0 ? m_FinalLightning : m_TryOutLightning; }
  NEngine::CCartoonEx& GetRing(_MODE kind) { return kind == 0 ? m_FinalRing : m_TryOutRing; }
  NEngine::CCartoonEx& GetCountdown(_MODE kind) { return kind == 0 ? m_FinalCountdown : m_TryOutCountdown; }
  NEngine::CMusic* GetStartSound() const { return m_pStartSound; }

 protected:
  // Hides the animation, then announces its end.
  void OnComplete() override;
  void BuildFinal();
  void BuildTryOut();
  void SetResolution() {}

 private:
  void BuildLook(NEngine::CCartoonEx& lightning, const char* lightningFolder, NEngine::CCartoonEx& countdown,
                 const char* countdownPrefix, NEngine::CCartoonEx& ring, const char* ringPicture);
  void BuildCountdown(NEngine::CCartoonEx& countdown, const char* prefix);
  // Adds part as a child at the layout item's place.
  void Place(NEngine::CDxElement& part, const char* id);

  bool m_bInitialised;
  _MODE m_nMode;
  CTwoUser m_TwoUser;
  CThreeUser m_ThreeUser;
  CFourUser m_FourUser;
  CFiveUser m_FiveUser;
  CSixUser m_SixUser;
  CSevenUser m_SevenUser;
  CEightUser m_EightUser;
  CTitle m_Title;
  NEngine::CCartoonEx m_VsFlash;
  NEngine::CCartoonEx m_VsGlow;
  NEngine::CCartoonEx m_EndSequence;
  NEngine::CDxImage m_LightningStill;
  NEngine::CCartoonEx m_FinalCountdown;
  NEngine::CCartoonEx m_FinalRing;
  NEngine::CCartoonEx m_TryOutCountdown;
  NEngine::CCartoonEx m_TryOutRing;
  NEngine::CCartoonEx m_TryOutLightning;
  NEngine::CCartoonEx m_FinalLightning;
  NEngine::CMusic* m_pStartSound;
};
