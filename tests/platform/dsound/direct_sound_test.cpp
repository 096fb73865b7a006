/*
 * Tests the DirectSound layer in four areas: record layouts and constants against their Windows
 * values, DirectSoundCreate's argument checks and device lifetime, SetCooperativeLevel's window
 * and level checks, and CreateSoundBuffer's acceptance and refusal of buffer descriptions.
 * UseManualAudio and UseDeviceAudio pick the audio backend, and the one test that opens the real
 * device switches back to manual before it ends. The SoundTest fixture supplies sound_, while
 * FormatFromWavHeader and Description build the WAVEFORMATEX and DSBUFFERDESC records the cases
 * vary.
 */
#include <gtest/gtest.h>

#include "platform/dsound/dsound.h"
#include "platform/test/audio_capture.h"
#include "platform/win32/user/window.h"
#include "sound_fixture.h"

namespace qvtest {
namespace {

TEST(DirectSoundLayoutTest, RecordsHaveTheirWindowsSizesAndValues) {
  // The record is packed to 18 bytes, so the 2-byte cbSize at offset 16 ends it.
  EXPECT_EQ(sizeof(WAVEFORMATEX), 18u);
  EXPECT_EQ(offsetof(WAVEFORMATEX, nSamplesPerSec), 4u);
  EXPECT_EQ(offsetof(WAVEFORMATEX, nBlockAlign), 12u);
  EXPECT_EQ(offsetof(WAVEFORMATEX, cbSize), 16u);
  EXPECT_EQ(DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS, 0x8080u);
  EXPECT_EQ(DSERR_BUFFERLOST, static_cast<HRESULT>(0x88780096u));
  EXPECT_EQ(DSERR_INVALIDPARAM, static_cast<HRESULT>(0x80070057u));
  EXPECT_EQ(DSERR_BADFORMAT, static_cast<HRESULT>(0x88780064u));
}

TEST(DirectSoundCreateTest, RefusesAggregationOtherDevicesAndNullResult) {
  qvwin::test::UseManualAudio(48000);
  // The result starts as a non-null dummy, so each refusal must also write null into it; outer
  // only needs to be non-null.
  IDirectSound* sound = reinterpret_cast<IDirectSound*>(1);
  IUnknown* outer = reinterpret_cast<IUnknown*>(&sound);
  EXPECT_EQ(DirectSoundCreate(nullptr, &sound, outer), DSERR_NOAGGREGATION);
  EXPECT_EQ(sound, nullptr);
  GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // This made-up GUID gets DSERR_NODRIVER, and a null result pointer gets DSERR_INVALIDPARAM.
  EXPECT_EQ(DirectSoundCreate(&other, &sound, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST(DirectSoundCreateTest, OpensTheDummyAudioDeviceAndMixesAtItsRate) {
  // The test environment names SDL's dummy driver, which needs no sound hardware.
  qvwin::test::UseDeviceAudio();
  IDirectSound* sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  ASSERT_NE(sound, nullptr);
  EXPECT_GT(qvwin::test::MixRate(), 0);
  WAVEFORMATEX format = FormatFromWavHeader(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32);
  // 8 * 4410 bytes is 4410 frames of 8 bytes, a tenth of a second of stereo 32-bit float at 44100
  // Hz.
  DSBUFFERDESC desc = Description(&format, 8 * 4410);
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The buffer keeps the device object alive: releasing it last closes the device.
  EXPECT_EQ(sound->Release(), 1u);
  EXPECT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(buffer->Release(), 0u);
  // Switching back to manual audio at 48000 leaves later tests on the manual backend.
  qvwin::test::UseManualAudio(48000);
}

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SoundTest, CooperativeLevelNeedsAWindowAndAKnownLevel) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainProcedure;
  windowClass.lpszClassName = "SoundTestWindow";
  // The result of RegisterClassA is not checked; only the window creation below is.
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "SoundTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(sound_->SetCooperativeLevel(window, DSSCL_PRIORITY), DS_OK);
  // Level 0 and a null window are refused, and after DestroyWindow the same handle is refused too.
  EXPECT_EQ(sound_->SetCooperativeLevel(window, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
  DestroyWindow(window);
  EXPECT_EQ(sound_->SetCooperativeLevel(window, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, CreatesBuffersFromTheLoadersDescriptionAndFromSizeof) {
  WAVEFORMATEX format = FormatFromWavHeader(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32);
  // Two channels of 32 bits make 8-byte frames and 44100 * 8 bytes per second, with no extra
  // format bytes.
  EXPECT_EQ(format.nAvgBytesPerSec, 44100u * 8);
  EXPECT_EQ(format.nBlockAlign, 8);
  EXPECT_EQ(format.cbSize, 0);
  // A record size of 36 is accepted as well as the full sizeof(DSBUFFERDESC).
  for (DWORD size : {36u, static_cast<DWORD>(sizeof(DSBUFFERDESC))}) {
    DSBUFFERDESC desc = Description(&format, 8 * 1000);
    desc.dwSize = size;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(sound_->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK) << size;
    // A new buffer starts stopped, with its play cursor at 0 and volume 0.
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(PlayCursor(buffer), 0u);
    LONG volume = 1;
    EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, 0);
    buffer->Release();
  }
}

// One refused description per row: the format fields, buffer bytes, flags, record size, whether
// the format pointer is null, and the error expected.
struct BadDescription {
  const char* name;
  WORD tag, channels;
  DWORD rate;
  WORD bits;
  DWORD bytes, flags, size;
  bool noFormat;
  HRESULT expected;
};

TEST_F(SoundTest, RefusesBadDescriptionsWithTheirErrors) {
  const DWORD volume = DSBCAPS_CTRLVOLUME;
  // Record size, a missing format and bad byte counts give DSERR_INVALIDPARAM; formats the layer
  // will not mix give DSERR_BADFORMAT; a primary buffer gives DSERR_UNSUPPORTED.
  const BadDescription cases[] = {
      {"wrong size", 3, 2, 44100, 32, 800, volume, 20, false, DSERR_INVALIDPARAM},
      {"no format", 3, 2, 44100, 32, 800, volume, 36, true, DSERR_INVALIDPARAM},
      {"primary buffer", 3, 2, 44100, 32, 800, DSBCAPS_PRIMARYBUFFER, 36, false, DSERR_UNSUPPORTED},
      {"unknown tag", 2, 2, 44100, 16, 800, volume, 36, false, DSERR_BADFORMAT},
      {"no channels", 1, 0, 44100, 16, 800, volume, 36, false, DSERR_BADFORMAT},
      {"six channels", 1, 6, 44100, 16, 1200, volume, 36, false, DSERR_BADFORMAT},
      {"24-bit pcm", 1, 2, 44100, 24, 1200, volume, 36, false, DSERR_BADFORMAT},
      {"16-bit float", 3, 2, 44100, 16, 800, volume, 36, false, DSERR_BADFORMAT},
      {"rate too low", 1, 1, 50, 16, 800, volume, 36, false, DSERR_BADFORMAT},
      {"rate too high", 1, 1, 400000, 16, 800, volume, 36, false, DSERR_BADFORMAT},
      {"no bytes", 3, 2, 44100, 32, 0, volume, 36, false, DSERR_INVALIDPARAM},
      {"less than a frame", 3, 2, 44100, 32, 4, volume, 36, false, DSERR_INVALIDPARAM},
      {"too big", 3, 2, 44100, 32, DSBSIZE_MAX + 1, volume, 36, false, DSERR_INVALIDPARAM},
  };
  for (const BadDescription& test : cases) {
    WAVEFORMATEX format = FormatFromWavHeader(test.tag, test.channels, test.rate, test.bits);
    DSBUFFERDESC desc = Description(test.noFormat ? nullptr : &format, test.bytes, test.flags);
    desc.dwSize = test.size;
    // The output starts non-null, so each refusal must also write null.
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(sound_->CreateSoundBuffer(&desc, &buffer, nullptr), test.expected) << test.name;
    EXPECT_EQ(buffer, nullptr) << test.name;
  }
  WAVEFORMATEX format = FormatFromWavHeader(WAVE_FORMAT_PCM, 1, 8000, 16);
  format.nBlockAlign = 4;  // disagrees with channels and bits
  DSBUFFERDESC desc = Description(&format, 800);
  IDirectSoundBuffer* buffer = nullptr;
  // Such a format is refused as DSERR_BADFORMAT. A null description or a null result pointer gets
  // DSERR_INVALIDPARAM.
  EXPECT_EQ(sound_->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_BADFORMAT);
  EXPECT_EQ(sound_->CreateSoundBuffer(nullptr, &buffer, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound_->CreateSoundBuffer(&desc, nullptr, nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
}  // namespace qvtest
