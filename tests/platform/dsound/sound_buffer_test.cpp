// Locks, cursor, volume and status of one buffer, without mixing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound_fixture.h"

namespace qvtest {
namespace {

using SoundBufferTest = SoundTest;

// Byte i holds start + i wrapped to 8 bits, so Pattern(64, 0) puts the value i at offset i.
std::vector<uint8_t> Pattern(size_t bytes, uint8_t start) {
  std::vector<uint8_t> pattern(bytes);
  for (size_t i = 0; i < bytes; ++i) pattern[i] = static_cast<uint8_t>(start + i);
  return pattern;
}

// DSBLOCK_ENTIREBUFFER makes the lock ignore the offset and size arguments; unlocking with a count
// of 0 writes nothing back, so reading leaves the buffer untouched.
std::vector<uint8_t> ReadAll(IDirectSoundBuffer* buffer) {
  void* part = nullptr;
  DWORD bytes = 0;
  EXPECT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  std::vector<uint8_t> all(static_cast<uint8_t*>(part), static_cast<uint8_t*>(part) + bytes);
  EXPECT_EQ(buffer->Unlock(part, 0, nullptr, 0), DS_OK);
  return all;
}

TEST_F(SoundBufferTest, UnlockedBytesAreWhatTheNextLockReads) {
  std::vector<uint8_t> bytes = Pattern(64, 1);
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_PCM, 2, 22050, 16, bytes.data(), 64);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(ReadAll(buffer), bytes);
}

// The buffer is created directly rather than through MakeBuffer so nothing is written into it;
// 8-bit PCM is unsigned with its midpoint at 0x80, so silence there is 0x80 rather than 0.
TEST_F(SoundBufferTest, NewBuffersHoldSilence) {
  IDirectSoundBuffer* buffer8 = nullptr;
  WAVEFORMATEX format = FormatFromWavHeader(WAVE_FORMAT_PCM, 1, 8000, 8);
  DSBUFFERDESC desc = Description(&format, 16);
  // Pushed into buffers_ so TearDown releases it along with the fixture's own buffers.
  ASSERT_EQ(sound_->CreateSoundBuffer(&desc, &buffer8, nullptr), DS_OK);
  buffers_.push_back(buffer8);
  EXPECT_EQ(ReadAll(buffer8), std::vector<uint8_t>(16, 0x80));
}

TEST_F(SoundBufferTest, LockPastTheEndWrapsIntoASecondPartAtTheStart) {
  std::vector<uint8_t> zeros(64, 0);
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_PCM, 2, 22050, 16, zeros.data(), 64);
  void *first = nullptr, *second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  // Locking 16 bytes at offset 56 of a 64-byte buffer gives 8 bytes up to the end and the
  // remaining 8 from offset 0 through the second pointer.
  ASSERT_EQ(buffer->Lock(56, 16, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  EXPECT_EQ(firstBytes, 8u);
  EXPECT_EQ(secondBytes, 8u);
  ASSERT_NE(second, nullptr);
  std::memset(first, 0xAA, firstBytes);
  std::memset(second, 0xBB, secondBytes);
  ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
  std::vector<uint8_t> expected(64, 0);
  std::memset(expected.data(), 0xBB, 8);
  std::memset(expected.data() + 56, 0xAA, 8);
  // The second part's bytes show up at the start of the buffer and the first part's at offsets 56
  // to 63.
  EXPECT_EQ(ReadAll(buffer), expected);

  // Without a second pointer the lock ends at the end of the buffer.
  ASSERT_EQ(buffer->Lock(56, 16, &first, &firstBytes, nullptr, nullptr, 0), DS_OK);
  // Without a place to return the wrapped part, the lock is cut short at the buffer's end and only
  // the 8 bytes before it are handed out.
  EXPECT_EQ(firstBytes, 8u);
  EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), DS_OK);
}

TEST_F(SoundBufferTest, UnlockWritesBackOnlyTheBytesItIsGiven) {
  std::vector<uint8_t> zeros(32, 0);
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_PCM, 1, 8000, 16, zeros.data(), 32);
  void* part = nullptr;
  DWORD bytes = 0;
  ASSERT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  std::memset(part, 0x11, bytes);
  // All 32 locked bytes are set to 0x11 but only 4 are passed to Unlock, and only those reach the
  // buffer; the other 28 stay zero.
  ASSERT_EQ(buffer->Unlock(part, 4, nullptr, 0), DS_OK);
  std::vector<uint8_t> expected(32, 0);
  std::memset(expected.data(), 0x11, 4);
  EXPECT_EQ(ReadAll(buffer), expected);
}

TEST_F(SoundBufferTest, LockFromTheWriteCursorStartsAtThePlayCursor) {
  std::vector<uint8_t> bytes = Pattern(64, 0);
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_PCM, 2, 22050, 16, bytes.data(), 64);
  // With Pattern(64, 0) the byte at offset 20 has the value 20, so reading it back shows where the
  // lock began.
  ASSERT_EQ(buffer->SetCurrentPosition(20), DS_OK);
  void* part = nullptr;
  DWORD partBytes = 0;
  // With DSBLOCK_FROMWRITECURSOR the offset argument is ignored and the lock starts at the write
  // cursor, which the fixture's PlayCursor checks always equals the play cursor.
  ASSERT_EQ(buffer->Lock(0, 4, &part, &partBytes, nullptr, nullptr, DSBLOCK_FROMWRITECURSOR), DS_OK);
  EXPECT_EQ(static_cast<uint8_t*>(part)[0], 20);
  EXPECT_EQ(buffer->Unlock(part, partBytes, nullptr, 0), DS_OK);
}

TEST_F(SoundBufferTest, BadLocksAndUnlocksAreRefused) {
  std::vector<uint8_t> zeros(64, 0);
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_PCM, 2, 22050, 16, zeros.data(), 64);
  void* part = nullptr;
  DWORD bytes = 0;
  // In order: a size of 0 without DSBLOCK_ENTIREBUFFER, an offset equal to the 64-byte size, a
  // size one past the end, and a null first pointer are each refused.
  EXPECT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(64, 4, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 65, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 4, nullptr, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  uint8_t stranger[4] = {};
  // Unlock refuses a pointer that no lock handed out and a null pointer.
  EXPECT_EQ(buffer->Unlock(stranger, 4, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(nullptr, 0, nullptr, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->Lock(0, 8, &part, &bytes, nullptr, nullptr, 0), DS_OK);
  // Writing back 9 bytes from an 8-byte lock is refused and leaves the lock open, so the next
  // Unlock still succeeds; a second Unlock of the same pointer is then refused.
  EXPECT_EQ(buffer->Unlock(part, 9, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(part, 8, nullptr, 0), DS_OK);
  EXPECT_EQ(buffer->Unlock(part, 8, nullptr, 0), DSERR_INVALIDPARAM);  // already unlocked
}

TEST_F(SoundBufferTest, RestoreSucceedsBecauseBuffersAreNeverLost) {
  IDirectSoundBuffer* buffer = MakeRamp(16);
  // Restore returns DS_OK and the status never carries DSBSTATUS_BUFFERLOST.
  EXPECT_EQ(buffer->Restore(), DS_OK);
  DWORD status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status & DSBSTATUS_BUFFERLOST, 0u);
}

TEST_F(SoundBufferTest, SetCurrentPositionRoundsDownToAFrameAndRefusesTheEnd) {
  IDirectSoundBuffer* buffer = MakeRamp(16);  // 8-byte frames, 128 bytes
  const struct {
    DWORD set;
    HRESULT result;
    DWORD cursor;
  } cases[] = {{0, DS_OK, 0}, {8, DS_OK, 8}, {13, DS_OK, 8}, {127, DS_OK, 120}, {128, DSERR_INVALIDPARAM, 120}};
  for (const auto& test : cases) {
    EXPECT_EQ(buffer->SetCurrentPosition(test.set), test.result) << test.set;
    EXPECT_EQ(PlayCursor(buffer), test.cursor) << test.set;
  }
  // GetCurrentPosition needs at least one of its two out pointers.
  EXPECT_EQ(buffer->GetCurrentPosition(nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, VolumeIsKeptInHundredthsOfADecibelWithinItsRange) {
  IDirectSoundBuffer* buffer = MakeRamp(16);
  const struct {
    LONG set;
    HRESULT result;
    LONG read;
  } cases[] = {{-600, DS_OK, -600},   {-8000, DS_OK, -8000},  {DSBVOLUME_MIN, DS_OK, DSBVOLUME_MIN},
               {0, DS_OK, 0},         {1, DSERR_INVALIDPARAM, 0}, {-10001, DSERR_INVALIDPARAM, 0}};
  for (const auto& test : cases) {
    EXPECT_EQ(buffer->SetVolume(test.set), test.result) << test.set;
    // volume starts at 1, a value no case reads back, so the check shows GetVolume really wrote
    // it.
    LONG volume = 1;
    EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, test.read) << test.set;
  }
  EXPECT_EQ(buffer->GetVolume(nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, VolumeNeedsTheVolumeControl) {
  float samples[2] = {};
  // The flags given here leave out DSBCAPS_CTRLVOLUME, which the fixture's default includes.
  IDirectSoundBuffer* buffer = MakeBuffer(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32, samples, 8, DSBCAPS_GLOBALFOCUS);
  LONG volume = 0;
  EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->GetVolume(&volume), DSERR_CONTROLUNAVAIL);
}

TEST_F(SoundBufferTest, StatusFollowsPlayAndStop) {
  IDirectSoundBuffer* buffer = MakeRamp(16);
  EXPECT_EQ(Status(buffer), 0u);
  EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
  // Play on a buffer that is already playing switches it to looping, adding DSBSTATUS_LOOPING.
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(Status(buffer), 0u);
  // Stopping a stopped buffer succeeds again.
  EXPECT_EQ(buffer->Stop(), DS_OK);
  // The first argument of Play must be 0.
  EXPECT_EQ(buffer->Play(1, 0, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->GetStatus(nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
}  // namespace qvtest
