// A picture that remembers the pet number it stands for (-1: none): a header item of the pet
// settings panel.
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"

class CImageExtend : public NEngine::CDxImage {
 public:
  CImageExtend() = default;
  CImageExtend(const CImageExtend&) = default;
  CImageExtend& operator=(const CImageExtend&) = default;

  int16_t m_nPet = -1;
};
