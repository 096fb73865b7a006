// What the mixer makes of playing buffers, read through the by-hand mixing hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "sound_fixture.h"

namespace qvtest {
namespace {

using MixerTest = SoundTest;

// The fixture's Mix fills its output with 99.0f before mixing, so reading zeros back shows the
// mixer wrote silence over every sample; the ramp buffer exists but was never played, so it adds
// nothing.
TEST_F(MixerTest, NothingPlayingMixesSilence) {
  MakeRamp(16);
  for (float value : Mix(32)) EXPECT_EQ(value, 0.0f);
}

// The ramp is stereo float, so a frame is 8 bytes and frame i sits at out[2 * i] and out[2 * i +
// 1]; Mix(100) yields 200 floats, of which the first 128 come from the 64 buffer frames.
TEST_F(MixerTest, PlayOnceMixesEverySampleThenStopsAtTheEndWithTheCursorAtZero) {
  IDirectSoundBuffer* buffer = MakeRamp(64);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(100);
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(out[2 * i], Ramp(i)) << i;
    ASSERT_EQ(out[2 * i + 1], -Ramp(i)) << i;
  }
  // Floats 128 to 199 are output frames 64 to 99, mixed after a non-looping buffer ran out, so
  // they must be silence; the buffer also reports stopped and its cursor has gone back to 0.
  for (int i = 128; i < 200; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(Status(buffer), 0u);
  EXPECT_EQ(PlayCursor(buffer), 0u);

  // Playing again starts over.
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // Because the finished buffer left its cursor at 0, a fresh Play reads from frame 0 again.
  EXPECT_EQ(Mix(1)[0], Ramp(0));
}

TEST_F(MixerTest, LoopingWrapsToTheStartAndKeepsPlaying) {
  IDirectSoundBuffer* buffer = MakeRamp(64);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<float> out = Mix(150);
  // Each output frame i reads source frame i % 64, so frame 64 is Ramp(0) again.
  for (int i = 0; i < 150; ++i) ASSERT_EQ(out[2 * i], Ramp(i % 64)) << i;
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // 150 frames is two whole passes plus 22 frames, and 22 frames of 8 bytes leave the cursor at
  // 176 bytes.
  EXPECT_EQ(PlayCursor(buffer), static_cast<DWORD>((150 % 64) * 8));
}

TEST_F(MixerTest, StopPausesAtTheCursorAndPlayContinuesFromIt) {
  IDirectSoundBuffer* buffer = MakeRamp(64);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  Mix(10);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  for (float value : Mix(10)) EXPECT_EQ(value, 0.0f);
  // Ten mixed frames of 8 bytes put the cursor at 80, and the ten silent frames after Stop did not
  // move it.
  EXPECT_EQ(PlayCursor(buffer), 80u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Mix(1)[0], Ramp(10));

  // The engine's stop: Stop, then the cursor back to 0, so the next play restarts.
  ASSERT_EQ(buffer->Stop(), DS_OK);
  ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Mix(1)[0], Ramp(0));
}

TEST_F(MixerTest, SetCurrentPositionMovesAPlayingBuffer) {
  IDirectSoundBuffer* buffer = MakeRamp(64);
  // Positions are in bytes, so 40 * 8 is the start of frame 40.
  ASSERT_EQ(buffer->SetCurrentPosition(40 * 8), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Mix(1)[0], Ramp(40));
  // Moving the cursor while playing takes effect on the very next mixed frame, which reads frame 5
  // and then frame 6.
  ASSERT_EQ(buffer->SetCurrentPosition(5 * 8), DS_OK);
  std::vector<float> out = Mix(2);
  EXPECT_EQ(out[0], Ramp(5));
  EXPECT_EQ(out[2], Ramp(6));
}

TEST_F(MixerTest, VolumeScalesByTenToTheHundredthsOfADecibelOverTwoThousand) {
  // The gain is 10 to the power volume / 2000: -600 gives about 0.5012, -2000 gives 0.1, -8000
  // gives 0.0001, and the minimum volume mutes outright.
  const struct {
    LONG volume;
    float gain;
  } cases[] = {{0, 1.0f}, {-600, 0.5012f}, {-2000, 0.1f}, {-8000, 0.0001f}, {DSBVOLUME_MIN, 0.0f}};
  for (const auto& test : cases) {
    IDirectSoundBuffer* buffer = MakeConstant(16, 0.8f);
    ASSERT_EQ(buffer->SetVolume(test.volume), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    std::vector<float> out = Mix(4);
    EXPECT_NEAR(out[0], 0.8f * test.gain, 1e-4f) << test.volume;
    // The buffer is mono, so both output sides carry the same scaled value.
    EXPECT_EQ(out[0], out[1]) << test.volume;
    // Each case makes a new 16-frame buffer and mixes only 4 of its frames, so without this Stop
    // the earlier buffers would keep playing and add to the next case's output.
    ASSERT_EQ(buffer->Stop(), DS_OK);
  }
}

TEST_F(MixerTest, VolumeChangesApplyToAPlayingBufferAtOnce) {
  IDirectSoundBuffer* buffer = MakeConstant(64, 0.5f);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Mix(1)[0], 0.5f);
  ASSERT_EQ(buffer->SetVolume(-600), DS_OK);
  // 0.5 times the -600 gain of about 0.5012 is about 0.2506, inside the 1e-3 tolerance around
  // 0.25.
  EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-3f);
  ASSERT_EQ(buffer->SetVolume(DSBVOLUME_MIN), DS_OK);
  EXPECT_EQ(Mix(1)[0], 0.0f);
  // Three single-frame mixes of 4-byte mono float frames put the cursor at 12 bytes even though
  // the last frame was muted.
  EXPECT_EQ(PlayCursor(buffer), 3u * 4);  // silent, but still moving
}

TEST_F(MixerTest, PlayingBuffersAddUpAndTheSumIsClipped) {
  IDirectSoundBuffer* quiet = MakeConstant(8, 0.25f);
  IDirectSoundBuffer* ramp = MakeRamp(4);
  ASSERT_EQ(quiet->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(ramp->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(8);
  for (int i = 0; i < 4; ++i) {
    // The mono constant feeds both sides at 0.25 while the stereo ramp adds Ramp(i) on the left
    // and -Ramp(i) on the right.
    EXPECT_FLOAT_EQ(out[2 * i], 0.25f + Ramp(i)) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], 0.25f - Ramp(i)) << i;
  }
  // The 4-frame ramp has ended by frame 4, leaving only the constant.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(out[2 * i], 0.25f) << i;

  IDirectSoundBuffer* loud1 = MakeConstant(8, 0.75f);
  IDirectSoundBuffer* loud2 = MakeConstant(8, 0.75f);
  ASSERT_EQ(loud1->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(loud2->Play(0, 0, 0), DS_OK);
  // Both earlier buffers finished within the 8 mixed frames, so only the two loud ones play here;
  // 0.75 + 0.75 = 1.5 is clipped to 1.0.
  EXPECT_EQ(Mix(1)[0], 1.0f);
}

TEST_F(MixerTest, IntegerSamplesAreScaledToFullScaleAndMonoFeedsBothSides) {
  // Signed 16-bit samples are divided by 32768: 16384 gives 0.5, -32768 gives -1.0 exactly, and
  // 32767 gives just under 1.0, hence the tolerance.
  const int16_t pcm16[] = {16384, -32768, 0, 32767};
  IDirectSoundBuffer* stereo16 = MakeBuffer(WAVE_FORMAT_PCM, 2, kRate, 16, pcm16, sizeof pcm16);
  ASSERT_EQ(stereo16->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(2);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], -1.0f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_NEAR(out[3], 1.0f, 1e-4f);

  // Unsigned 8-bit samples centre on 128 and scale by 128: 192 gives 0.5, 64 gives -0.5, and 128
  // gives 0; the stereo16 buffer has already played its 2 frames and adds nothing.
  const uint8_t pcm8[] = {192, 64, 128, 128};
  IDirectSoundBuffer* mono8 = MakeBuffer(WAVE_FORMAT_PCM, 1, kRate, 8, pcm8, sizeof pcm8);
  ASSERT_EQ(mono8->Play(0, 0, 0), DS_OK);
  out = Mix(3);
  // Each mono sample is written to both output sides, so frame 0 is 0.5 on the left and on the
  // right.
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], 0.5f);
  EXPECT_EQ(out[2], -0.5f);
  EXPECT_EQ(out[3], -0.5f);
  EXPECT_EQ(out[4], 0.0f);
}

TEST_F(MixerTest, NonFiniteFloatSamplesMixAsSilence) {
  // Frame 0 holds NaN and infinity, which both come out as 0.0f, while frame 1 passes through
  // unchanged.
  const float samples[] = {NAN, INFINITY, 0.5f, -0.5f};
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_IEEE_FLOAT, 2, kRate, 32, samples, sizeof samples);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.5f);
}

TEST_F(MixerTest, HalfRateBuffersAreStretchedWithLinearSteps) {
  // The device rate is switched to 44100 so a 22050 Hz buffer plays exactly two output frames per
  // source frame.
  qvwin::test::UseManualAudio(44100);
  IDirectSoundBuffer* buffer = MakeRamp(22050, 22050);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(8);
  for (int k = 0; k < 4; ++k) {
    // Even output frames land on source frame k and odd ones halfway between frames k and k + 1,
    // so their value is the mean of the two ramp steps.
    EXPECT_FLOAT_EQ(out[4 * k], Ramp(k)) << k;
    EXPECT_FLOAT_EQ(out[4 * k + 2], (Ramp(k) + Ramp(k + 1)) / 2) << k;
  }
  // One second of sound lasts one second of output.
  std::vector<float> rest(2 * (44100 - 8 - 1));
  // 8 + 44091 = 44099 output frames have now been mixed, one short of a second at 44100 Hz, so the
  // buffer is still playing; the next frame finishes it.
  qvwin::test::MixFrames(static_cast<int>(rest.size() / 2), rest.data());
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
  Mix(1);
  EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(MixerTest, CdRateBuffersLastTheirLengthAtTheDeviceRate) {
  // 0.1 s at 44.1 kHz is 4800 frames at 48 kHz.
  IDirectSoundBuffer* buffer = MakeConstant(4410, 0.5f, 44100);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Mix(4790);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f, 1e-6f) << i;
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
  // 4790 + 12 = 4802 frames passes the 4800 that 0.1 s lasts at 48 kHz, so the buffer has stopped.
  Mix(12);
  EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(MixerTest, LoaderThreadsMakeAndFillBuffersWhileTheMixerRuns) {
  constexpr int kThreads = 4, kEach = 10;
  // Each thread writes only its own vector in made, so the threads share no container; the buffers
  // move to buffers_ for release only after the join.
  std::vector<std::vector<IDirectSoundBuffer*>> made(kThreads);
  std::vector<std::thread> loaders;
  for (int t = 0; t < kThreads; ++t) {
    loaders.emplace_back([this, t, &made] {
      WAVEFORMATEX format = FormatFromWavHeader(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32);
      for (int i = 0; i < kEach; ++i) {
        // 8 * 512 bytes is 512 frames of stereo 32-bit float.
        DSBUFFERDESC desc = Description(&format, 8 * 512);
        IDirectSoundBuffer* buffer = nullptr;
        // A failed creation skips the buffer, which the size check on made catches after the join.
        if (sound_->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) continue;
        void* part = nullptr;
        DWORD bytes = 0;
        if (buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) == DS_OK) {
          std::vector<float> samples(bytes / 4, 0.001f);
          std::memcpy(part, samples.data(), bytes);
          buffer->Unlock(part, bytes, nullptr, 0);
        }
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        made[t].push_back(buffer);
      }
    });
  }
  std::vector<float> out(2 * 256);
  // These 50 mixes of 256 frames run while the loader threads are still creating, filling and
  // starting buffers.
  for (int round = 0; round < 50; ++round) qvwin::test::MixFrames(256, out.data());
  for (std::thread& loader : loaders) loader.join();
  std::vector<float> last = Mix(1);
  // All 4 * 10 looping buffers play 0.001 on each side, summing to 0.04, well under the clip at
  // 1.0.
  EXPECT_NEAR(last[0], 0.001f * kThreads * kEach, 1e-5f);
  for (auto& list : made) {
    EXPECT_EQ(list.size(), static_cast<size_t>(kEach));
    for (IDirectSoundBuffer* buffer : list) buffers_.push_back(buffer);
  }
}

}  // namespace
}  // namespace qvtest
