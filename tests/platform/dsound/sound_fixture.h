// A sound device mixed by hand, and buffers made the way the engine's loader makes them: the
// format copied out of a WAV header, the samples written through a lock of the whole buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/test/audio_capture.h"

namespace qvtest {

// The 16 format bytes of a WAV header copied into a zeroed 18-byte WAVEFORMATEX.
inline WAVEFORMATEX FormatFromWavHeader(WORD tag, WORD channels, DWORD rate, WORD bits) {
  uint8_t chunk[16];
  WORD blockAlign = static_cast<WORD>(bits / 8 * channels);
  DWORD perSecond = bits * rate / 8 * channels;
  std::memcpy(chunk + 0, &tag, 2);
  std::memcpy(chunk + 2, &channels, 2);
  std::memcpy(chunk + 4, &rate, 4);
  std::memcpy(chunk + 8, &perSecond, 4);
  std::memcpy(chunk + 12, &blockAlign, 2);
  std::memcpy(chunk + 14, &bits, 2);
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  std::memcpy(&format, chunk, sizeof chunk);
  return format;
}

inline DSBUFFERDESC Description(WAVEFORMATEX* format, DWORD bytes, DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS) {
  DSBUFFERDESC desc{};
  desc.dwSize = 36;
  desc.dwFlags = flags;
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = format;
  return desc;
}

class SoundTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 48000;

  void SetUp() override {
    qvwin::test::UseManualAudio(kRate);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound_, nullptr), DS_OK);
  }

  void TearDown() override {
    for (IDirectSoundBuffer* buffer : buffers_) buffer->Release();
    if (sound_) sound_->Release();
  }

  // A buffer of the given format holding `samples` (as raw bytes), released by the fixture.
  IDirectSoundBuffer* MakeBuffer(WORD tag, WORD channels, DWORD rate, WORD bits, const void* samples, DWORD bytes,
                                 DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS) {
    WAVEFORMATEX format = FormatFromWavHeader(tag, channels, rate, bits);
    DSBUFFERDESC desc = Description(&format, bytes, flags);
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(sound_->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    buffers_.push_back(buffer);
    void* part = nullptr;
    DWORD partBytes = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &part, &partBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(partBytes, bytes);
    if (part) {
      std::memcpy(part, samples, partBytes);
      EXPECT_EQ(buffer->Unlock(part, partBytes, nullptr, 0), DS_OK);
    }
    return buffer;
  }

  // Float stereo at the mixing rate: left = (i + 1) / 1000, right = -(i + 1) / 1000.
  IDirectSoundBuffer* MakeRamp(int frames, DWORD rate = kRate) {
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      samples[2 * i] = Ramp(i);
      samples[2 * i + 1] = -Ramp(i);
    }
    return MakeBuffer(WAVE_FORMAT_IEEE_FLOAT, 2, rate, 32, samples.data(), static_cast<DWORD>(samples.size() * 4));
  }

  // Float mono holding one value throughout.
  IDirectSoundBuffer* MakeConstant(int frames, float value, DWORD rate = kRate) {
    std::vector<float> samples(static_cast<size_t>(frames), value);
    return MakeBuffer(WAVE_FORMAT_IEEE_FLOAT, 1, rate, 32, samples.data(), static_cast<DWORD>(samples.size() * 4));
  }

  static float Ramp(int i) { return static_cast<float>(i + 1) / 1000.0f; }

  static std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
    qvwin::test::MixFrames(frames, out.data());
    return out;
  }

  static DWORD Status(IDirectSoundBuffer* buffer) {
    DWORD status = 0xdeadbeef;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
  }

  static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
    DWORD play = 0xdeadbeef, write = 0xdeadbeef;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, write);
    return play;
  }

  IDirectSound* sound_ = nullptr;
  std::vector<IDirectSoundBuffer*> buffers_;
};

}  // namespace qvtest
