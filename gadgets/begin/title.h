// The base-score title of the match-start animation: the plate "current base score" with the
// score beside it in the animation's digits.
#pragma once

#include "engine/elements/container.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"

class CTitle : public NEngine::CDxContainer {
 public:
  static constexpr const char* kPlatePicture = "circus\\common\\begin\\当前游戏底分.png";
  static constexpr const char* kDigitStrip = "circus\\common\\begin\\决赛-数字.png";
  static constexpr int kDigitSlots = 8;

  CTitle();
  ~CTitle() override;
  // The title's children are its own members: a copy would list the source's.
  CTitle(const CTitle&) = delete;
  CTitle& operator=(const CTitle&) = delete;

  // Adds the plate and the number at their layout items and loads their pictures.
  void Layout();

  NEngine::CNineCutImage& GetPlate() { return m_Plate; }
  NEngine::CNumberImage& GetNumber() { return m_Number; }

 private:
  NEngine::CNineCutImage m_Plate;
  NEngine::CNumberImage m_Number;
};
