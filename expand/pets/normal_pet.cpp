/*
 * A pet view that plays a pet's animations from a queue. InitNormalPet (or AddParts) builds the
 * children, SetSequences gives the sequence and effect tables, and LoadPet loads a pet's pictures
 * before anything plays. Every animation reports its end through OnCartoonEnd, which plays the
 * next queued step. PlaySequence shuffles a sequence into m_Queue, and PlaySingle plays one
 * animation with an empty queue. m_nCurrent holds the playing animation or -1 once the still
 * picture is back. The still picture holds two halves side by side: free on the left, caged on the
 * right.
 */
#include "expand/pets/normal_pet.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "expand/bounded_text.h"
#include "expand/picture_loading.h"
#include "platform/win32/kernel/crt.h"

namespace {

const DWORD kTitleColour = 0xFF361F1Au;  // (255, 54, 31, 26)
// One picture per effect record, loaded once.
const char* const kEffectPictures[PetDataFile::kEffects] = {"pet\\extend\\bombH.png", "pet\\extend\\bombR.png"};

}  // namespace

// No pet is loaded (-1), and the brand style starts at 1, the horizontal title.
CNormalPet::CNormalPet()
    : m_Effects{},
      m_cbEffectsLoaded(0),
      m_nCurrent(-1),
      m_wSeat(0xFFFF),
      m_cbBrandStyle(1),
      m_nPet(-1),
      m_szTitle{},
      m_pMusic(nullptr) {}

CNormalPet::~CNormalPet() { RemoveAllChild(); }

void CNormalPet::AddParts(bool withBrand) {
  // Each animation and effect reports its end to this view and stays hidden until played.
  for (CAnimation& animation : m_Animations) {
    animation.SetOwner(this, IPetTimer::kPetTimer);
    animation.GetImage()._SetVisiable(false);
    AddChild(&animation.GetImage());
  }
  for (CAnimation& effect : m_EffectAnimations) {
    effect.SetOwner(this, IPetTimer::kPetTimer);
    effect.GetImage()._SetVisiable(false);
    AddChild(&effect.GetImage());
  }
  AddChild(&m_imgStill);
  if (withBrand) {
    AddChild(&m_imgBrand);
    AddChild(&m_txtTitle);
  }
  AddChild(&m_imgHit);
  AddChild(&m_Bubble);
  // The bubble is initialised only after it has been added.
  m_Bubble.InitAirControl();
}

void CNormalPet::InitNormalPet(IPetMusic* music) {
  AddParts(true);
  LoadPictureInto(m_imgBrand, "pet\\panel\\brand.png");
  m_imgBrand.SetCliperRect(SRect(0, 0, 98, 42));
  m_txtTitle.SetColor(kTitleColour);
  m_txtTitle.SetFont(12, 0, 500, 0, 0, 0, "微软雅黑");
  m_pMusic = music;
  _SetVisiable(false);
  _SetEnableMouse(true);
  _SetSize(SSize(kViewSize, kViewSize));
}

void CNormalPet::SetSequences(const tagPetSequence* sequences, const tagFrameRecord* effects) {
  // A null table leaves the old one; otherwise the whole table is copied.
  if (sequences) std::memcpy(m_Sequences, sequences, sizeof m_Sequences);
  if (effects) std::memcpy(m_Effects, effects, sizeof m_Effects);
}

bool CNormalPet::LoadPet(uint16_t pet, const tagFrameRecord* frames, const float* display) {
  if (pet >= PetDataFile::kPets || !frames || !display) return false;
  // Running animations stop, but the queue and m_nCurrent are left as they were.
  StopAll();
  char picture[64];
  // Pet 3 gives "pet\3\normal.png", and its animation a gives "pet\3\a.png".
  std::snprintf(picture, sizeof picture, "pet\\%d\\normal.png", pet);
  LoadPictureInto(m_imgStill, picture);
  // The origin centres a kViewSize square across the view and rests it on the bottom.
  const SPoint origin(IntegralOf((_GetWidth() - kViewSize) / 2), IntegralOf(_GetHeight() - kViewSize));
  for (int a = 0; a < PetDataFile::kAnimations; ++a) {
    std::snprintf(picture, sizeof picture, "pet\\%d\\%d.png", pet, a);
    m_Animations[a].LoadAnimation(&frames[a], picture, origin);
  }
  // Effects load only on the first LoadPet, from whatever table SetSequences gave before it.
  if (!m_cbEffectsLoaded) {
    for (int e = 0; e < PetDataFile::kEffects; ++e) m_EffectAnimations[e].LoadAnimation(&m_Effects[e], kEffectPictures[e], origin);
    m_cbEffectsLoaded = 1;
  }
  ShowStillHalf(false);
  const SSize still = m_imgStill.GetResourceSize();
  // Centres the free half and rests it on the bottom: in a 200 by 200 view, a still 160 by 120
  // lands at (60, 80).
  m_imgStill._SetPos(SPoint(IntegralOf((_GetWidth() - still.width / 2) / 2), IntegralOf(_GetHeight() - still.height)));
  // The display values give the hit area's size [2], [3] and its offset [0], [1] from the still.
  m_imgHit._SetSize(SSize(display[2], display[3]));
  m_imgHit._SetPos(SPoint(m_imgStill._GetX() + display[0], m_imgStill._GetY() + display[1]));
  _SetVisiable(true);
  PlaceBrand(SPoint(m_imgStill._GetX(), m_imgStill._GetY() + still.height));
  m_nPet = static_cast<int16_t>(pet);
  return true;
}

void CNormalPet::ShowStillHalf(bool caged) {
  const SSize still = m_imgStill.GetResourceSize();
  const float half = still.width / 2;
  m_imgStill.SetCliperRect(caged ? SRect(half, 0, still.width, still.height) : SRect(0, 0, half, still.height));
}

bool CNormalPet::PlayAnimation(uint16_t a) {
  if (a >= PetDataFile::kAnimations) return false;
  // The music is asked for before playing, even when the animation has no frames.
  if (m_pMusic && m_nPet >= 0) m_pMusic->PlayPetMusic(static_cast<uint16_t>(m_nPet), a);
  return m_Animations[a].PlayAnimation();
}

bool CNormalPet::PlaySequence(uint16_t s, bool still) {
  // Sequence numbers start at 1.
  if (s < 1 || s > PetDataFile::kSequences) return false;
  StopAll();
  m_Queue.clear();
  m_imgStill._SetVisiable(still);
  const tagPetSequence& sequence = m_Sequences[s - 1];
  const int n = sequence.cbSteps;
  uint8_t order[4];
  std::memcpy(order, sequence.cbIndex, sizeof order);
  // Each step takes one of the steps not yet taken, each equally likely.
  for (int i = 0; i + 1 < n; ++i) {
    const int pick = i + qvwin::crt::rand() % (n - i);
    std::swap(order[i], order[pick]);
  }
  // Then the first shuffled step plays at once.
  for (int i = 0; i < n; ++i) m_Queue.push_back(order[i]);
  PlayNextQueued();
  return true;
}

bool CNormalPet::PlaySingle(uint16_t a, bool still) {
  if (a >= PetDataFile::kAnimations) return false;
  StopAll();
  // With the queue empty, this animation's end shows the still and clears m_nCurrent.
  m_Queue.clear();
  m_nCurrent = static_cast<int16_t>(a);
  m_imgStill._SetVisiable(still);
  return PlayAnimation(a);
}

void CNormalPet::PlayNextQueued() {
  if (m_Queue.empty()) {
    m_imgStill._SetVisiable(true);
    m_nCurrent = -1;
    return;
  }
  const uint16_t next = m_Queue.front();
  // Steps leave from the front, in shuffled order.
  m_Queue.erase(m_Queue.begin());
  m_nCurrent = static_cast<int16_t>(next);
  // An animation without frames ends at once, so the queue moves on.
  if (!PlayAnimation(next)) PlayNextQueued();
}

// Any end, an effect's included, moves the queue on.
void CNormalPet::OnCartoonEnd(CAnimation*) { PlayNextQueued(); }

void CNormalPet::StopAll() {
  for (CAnimation& animation : m_Animations) animation.StopAnimation();
  for (CAnimation& effect : m_EffectAnimations) effect.StopAnimation();
}

void CNormalPet::MoveTo(const SPoint& point) {
  // The point is where the still's top-left should land.
  _SetPos(SPoint(point.x - m_imgStill._GetX(), point.y - m_imgStill._GetY()));
}

void CNormalPet::SetBrandStyle(uint8_t style) {
  m_cbBrandStyle = style;
  // Style 1 shows the title on one line with the 98 by 42 brand; any other style stacks it with
  // the brand clipped from x 98.
  if (style == 1) {
    m_txtTitle.SetText(m_szTitle);
    m_imgBrand.SetCliperRect(SRect(0, 0, 98, 42));
  } else {
    // One character a line: GBK characters are one or two bytes.
    std::string down;
    for (size_t i = 0; m_szTitle[i];) {
      // A lead byte above 0x80 followed by a byte takes two bytes: "ab" and one two-byte character
      // become three lines.
      const size_t width = static_cast<unsigned char>(m_szTitle[i]) > 0x80 && m_szTitle[i + 1] ? 2 : 1;
      if (!down.empty()) down += '\n';
      down.append(m_szTitle + i, width);
      i += width;
    }
    m_txtTitle.SetText(down.c_str());
    m_imgBrand.SetCliperRect(SRect(98, 0, 127, 92));
  }
}

void CNormalPet::PlaceBrand(const SPoint& point) {
  m_imgBrand._SetPos(point);
  if (m_cbBrandStyle == 1) {
    // The title's offset and box inside the brand follow the style.
    m_txtTitle._SetPos(SPoint(point.x + 22, point.y + 18));
    m_txtTitle._SetSize(SSize(80, 20));
    m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
    m_txtTitle.SetAlignHorizontal(NEngine::ALIGN_LEFT);
  } else {
    m_txtTitle._SetPos(SPoint(point.x + 5, point.y + 16));
    m_txtTitle._SetSize(SSize(20, 80));
    m_txtTitle.SetAlignVertical(NEngine::ALIGN_TOP);
    m_txtTitle.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  }
}

void CNormalPet::SetBrandTitle(const char* title) {
  CopyGbkBounded(m_szTitle, title);
  m_txtTitle._SetVisiable(true);
  // The style is applied again so the new title shows in the current layout.
  SetBrandStyle(m_cbBrandStyle);
}
