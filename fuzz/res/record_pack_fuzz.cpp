// A record pack's bytes: parse, then inflate every picture's alpha plane as the texture job does.
#include <cstdint>
#include <vector>

#include "engine/resources/pack_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NEngine::SRecordPackData contents;
  if (!NEngine::ParseRecordFile(contents, data, size)) return 0;
  for (NEngine::MfdResData* record : contents.m_Records) {
    if (record == nullptr || record->m_cLetter != 'k') continue;
    auto* picture = static_cast<NEngine::MfdJpeg4Data*>(record);
    std::vector<BYTE> plane;
    NEngine::InflateAlphaPlane(picture->m_pAlpha, picture->m_dwAlphaLength, 64 * 64, plane);
  }
  return 0;
}
