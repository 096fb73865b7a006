// The view of one pet, 170 x 170: its still picture (free pose on the left half, caged on the
// right), a hit area, a name brand with its title, a speech bubble and the pet's 23 animations,
// played one by one or as a sequence in random order, each with its sound.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "expand/pets/air_control.h"
#include "expand/pets/animation.h"
#include "expand/pets/pet_data_file.h"
#include "expand/pets/pet_interfaces.h"

class CNormalPet : public NEngine::CDxContainer, public IPetItemSink {
 public:
  static constexpr float kViewSize = 170;

  CNormalPet();
  ~CNormalPet() override;
  CNormalPet(const CNormalPet&) = delete;
  CNormalPet& operator=(const CNormalPet&) = delete;

  // Builds the hidden view around the controller's sound player.
  void InitNormalPet(IPetMusic* music);
  // The sequences and effect frame records of the data file, shared by every view.
  void SetSequences(const tagPetSequence* sequences, const tagFrameRecord* effects);
  // Loads pet p (0 to 5) with its frame table and display values 0 to 3 and shows the view;
  // false for a larger number.
  bool LoadPet(uint16_t pet, const tagFrameRecord* frames, const float* display);
  // Plays animation a (0 to 22) with its sound; false for other values.
  bool PlayAnimation(uint16_t a);
  // Plays sequence s (1 to 16) in random order, the still picture shown or hidden meanwhile.
  bool PlaySequence(uint16_t s, bool still);
  // Plays animation a (below 23) alone, the still picture shown or hidden meanwhile.
  bool PlaySingle(uint16_t a, bool still);
  void OnCartoonEnd(CAnimation* animation) override;
  // Moves the view so that its still picture stands at the point.
  virtual void MoveTo(const SPoint& point);
  // Says text in the bubble beside the anchor (x, y, a, b).
  void SayText(const char* text, const SRect& anchor) { m_Bubble.SayText(text, anchor); }

  // Brand style 1 writes the title across, any other down; at most 63 characters.
  void SetBrandStyle(uint8_t style);
  void PlaceBrand(const SPoint& point);
  void SetBrandTitle(const char* title);

  int16_t GetPetNumber() const { return m_nPet; }
  int16_t GetCurrent() const { return m_nCurrent; }
  uint16_t GetSeat() const { return m_wSeat; }
  void SetSeat(uint16_t seat) { m_wSeat = seat; }
  const std::vector<uint16_t>& GetQueue() const { return m_Queue; }
  NEngine::CDxImage& GetStill() { return m_imgStill; }
  NEngine::CDxImage& GetHitArea() { return m_imgHit; }
  NEngine::CDxImage& GetBrand() { return m_imgBrand; }
  NEngine::CDxText& GetBrandTitle() { return m_txtTitle; }
  CAirControl& GetBubble() { return m_Bubble; }
  CAnimation& GetAnimation(int a) { return m_Animations[a]; }

 protected:
  // Shows the still picture's left (free) or right (caged) half.
  void ShowStillHalf(bool caged);
  // Takes the next queued animation, or shows the still picture when none is left.
  void PlayNextQueued();
  void AddParts(bool withBrand);
  void StopAll();

  NEngine::CDxImage m_imgHit;
  NEngine::CDxImage m_imgStill;
  NEngine::CDxImage m_imgBrand;
  NEngine::CDxText m_txtTitle;
  CAirControl m_Bubble;
  CAnimation m_Animations[PetDataFile::kAnimations];
  tagFrameRecord m_Effects[PetDataFile::kEffects];
  CAnimation m_EffectAnimations[PetDataFile::kEffects];
  uint8_t m_cbEffectsLoaded;
  int16_t m_nCurrent;
  uint16_t m_wSeat;
  uint8_t m_cbBrandStyle;
  int16_t m_nPet;
  tagPetSequence m_Sequences[PetDataFile::kSequences];
  std::vector<uint16_t> m_Queue;
  char m_szTitle[64];
  IPetMusic* m_pMusic;
};
