// Sounds on a real engine: tones made by the content generator, loaded from a sound pack and a
// loose MP3 file, played through the software mixer run by hand, with the engine's ticks on the
// manual clock. What the mixer writes is what a player would hear.
#include "engine/resources/music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "platform/dsound/dsound.h"
#include "platform/test/audio_capture.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/content_generator.h"

namespace {

using namespace NEngine;

// Sounds own their buffer: a copy would share it.
static_assert(!std::is_copy_constructible_v<CMusic> && !std::is_copy_assignable_v<CMusic>);
// The manager, like the sound, cannot be copied.
static_assert(!std::is_copy_constructible_v<CMusicManager> && !std::is_copy_assignable_v<CMusicManager>);

// The one sample rate used for the manual mixer and for turning milliseconds into frames.
const int kRate = 44100;

class MusicTest : public ::testing::Test {
 protected:
  // The content is generated once for the whole suite into a per-process folder, and the listing
  // describes the files and packs it wrote.
  static void SetUpTestSuite() {
    folder = ::testing::TempDir() + "/music_" + std::to_string(getpid());
    listing = qvtest::GenerateContent(folder);
  }
  void SetUp() override {
    ASSERT_FALSE(listing.isNull()) << "the content generator did not run";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      return 1;
    });
    // Sound is mixed only when a test calls MixFrames, so time in the mixer moves only through
    // MixedLevel.
    qvwin::test::UseManualAudio(kRate);
    // The engine's clock starts at this fixed value and moves only through Tick.
    qvwin::test::UseManualClock(5'000'000);
  }
  // The clock and the message box handler are put back; manual audio stays on for the next test.
  void TearDown() override {
    qvwin::test::UseRealClock();
    qvwin::test::ClearMessageBoxHandler();
  }

  void StartEngine() {
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
  }
  // The test bed's hall.aud: item.mp3 (440 Hz mono, 0.3 s), NewEmail.mp3 (660 Hz stereo, 0.5 s).
  void LoadHallPack(bool async) {
    // When async is true the pack is queued, so its sounds register at once with no buffer until
    // the loader's messages are pumped.
    ASSERT_TRUE(engine.LoadResource((folder + "/data\\hall").c_str(), RES_SOUND_PACK, async));
  }
  void PumpUntilBatchDone() {
    CDxResourceLoader& loader = system->GetLoader();
    MSG msg;
    while (loader.GetQueuedCount() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  }
  // Moves the manual clock in engine ticks of 10 ms.
  void Tick(DWORD milliseconds) {
    // Each step advances the clock by 10 ms and feeds the new time to the engine's timer. A length
    // that is not a multiple of 10 rounds up, so Tick(5) is one step.
    for (DWORD passed = 0; passed < milliseconds; passed += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine.TimerRate(timeGetTime());
    }
  }
  // Root mean square of the left channel over the next `milliseconds` of mixed sound.
  static double MixedLevel(int milliseconds) {
    // For example, 100 ms is 4410 frames, or 8820 interleaved stereo floats; the left channel is
    // at the even indices.
    int frames = kRate * milliseconds / 1000;
    std::vector<float> out(2 * static_cast<size_t>(frames));
    qvwin::test::MixFrames(frames, out.data());
    double sum = 0;
    for (int i = 0; i < frames; ++i) sum += static_cast<double>(out[2 * i]) * out[2 * i];
    return std::sqrt(sum / frames);
  }
  static DWORD Status(CMusic* music) {
    DWORD status = 0;
    music->GetBuffer()->GetStatus(&status);
    return status;
  }
  static LONG Attenuation(CMusic* music) {
    // DirectSound attenuations are 0 or below, so a result of 1 shows that GetVolume wrote
    // nothing.
    LONG attenuation = 1;
    music->GetBuffer()->GetVolume(&attenuation);
    return attenuation;
  }

  static std::string folder;
  static Json::Value listing;
  std::vector<std::string> boxes;
  qvtest::TestEngine engine;
  CDxRootContainer root;
  CDxRenderSystem* system = nullptr;
};

std::string MusicTest::folder;
Json::Value MusicTest::listing;

// A 0.5 amplitude sine has a level of about 0.35; silence is 0.
const double kHeard = 0.2;
// kHeard lies well between silence and the roughly 0.35 level of a half-amplitude tone.
const double kSilent = 1e-4;

// Play(1, 500, 0) asks for one play after 500 ms. The sound is still silent at 250 ms, after a
// Stop, and at 490 ms. At 510 ms it is heard, and it is not looping.
TEST_F(MusicTest, DelayedStartIsSilentUntilTheDelayAndAStopMeanwhileDoesNotPreventIt) {
  StartEngine();
  LoadHallPack(false);
  CMusic* item = engine.GetMusic("hall.aud/item.mp3");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetEnable(), 1);
  item->Play(1, 500, 0);
  EXPECT_LT(MixedLevel(100), kSilent);
  Tick(250);
  item->Stop();
  EXPECT_LT(MixedLevel(100), kSilent);
  Tick(240);
  EXPECT_LT(MixedLevel(50), kSilent) << "started before its delay";
  Tick(20);
  EXPECT_GT(MixedLevel(100), kHeard);
  EXPECT_EQ(Status(item) & DSBSTATUS_LOOPING, 0u);
}

// Sound names match regardless of case. Count 0 loops well past the sound's end. After that, a
// stored count of 0 wins over a later Play(1) until SetLoopCount(1) is called, and then the 0.3 s
// sound ends within 500 ms of mixing.
TEST_F(MusicTest, LoopingSoundPlaysPastItsEndUntilStoppedAndAOncePlayEnds) {
  StartEngine();
  LoadHallPack(false);
  CMusic* item = engine.GetMusic("HALL.AUD/Item.mp3");
  ASSERT_NE(item, nullptr);
  item->Play(0, 0, 0);
  EXPECT_GT(MixedLevel(100), kHeard);
  MixedLevel(800);  // well past the sound's 0.3 s
  EXPECT_GT(MixedLevel(100), kHeard);
  EXPECT_EQ(Status(item), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  item->Stop();
  EXPECT_LT(MixedLevel(100), kSilent);
  EXPECT_EQ(Status(item), 0u);
  // A later play of count 1 keeps the stored count 0 and loops.
  item->Play(1, 0, 0);
  EXPECT_EQ(Status(item), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  item->Stop();
  item->SetLoopCount(1);
  item->Play(1, 0, 0);
  EXPECT_GT(MixedLevel(100), kHeard);
  MixedLevel(400);
  EXPECT_LT(MixedLevel(100), kSilent);
  EXPECT_EQ(Status(item), 0u);
}

TEST_F(MusicTest, CategoryVolumeChangesAPlayingSoundAtOnceAndLaterStartsTakeTheTable) {
  StartEngine();
  LoadHallPack(false);
  CMusic* item = engine.GetMusic("hall.aud/item.mp3");
  CMusic* other = engine.GetMusic("hall.aud/newemail.mp3");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(other, nullptr);
  other->SetType(SOUND_HALL);
  item->Play(0, 0, 0);
  double full = MixedLevel(200);
  EXPECT_EQ(item->GetVolume(), 100);
  engine.SetMusicVolume(SOUND_OTHER, 50);
  EXPECT_EQ(engine.GetMusicVolume(SOUND_OTHER), 50);
  // Volume 50 becomes -878 hundredths of a decibel, which scales the amplitude by 10^(-878/2000),
  // about 0.36; the mixed level ratio is checked against that.
  EXPECT_EQ(Attenuation(item), -878);
  EXPECT_EQ(item->GetVolume(), 92);
  EXPECT_NEAR(MixedLevel(200) / full, std::pow(10.0, -878 / 2000.0), 0.02);
  EXPECT_EQ(Attenuation(other), 0) << "another category's sound changed";
  engine.SetMusicVolume(SOUND_OTHER, 0);
  // Volume 0 goes straight to -8000, far enough down that the level falls below 2e-4 of full.
  EXPECT_EQ(Attenuation(item), -8000);
  EXPECT_EQ(item->GetVolume(), 20);
  EXPECT_LT(MixedLevel(100), full * 2e-4);
  // A sound started later takes its category's value when it starts.
  engine.SetMusicVolume(SOUND_HALL, 25);
  // Other was idle when its category changed, so the 25 reaches it only as it starts: -1851.
  other->Play(1, 0, 0);
  EXPECT_EQ(Attenuation(other), -1851);
}

TEST_F(MusicTest, VolumeCurveFollowsTheSineInSinglePrecision) {
  struct Case {
    LONG volume, attenuation;
  };
  // Each pair is one point of the curve checked to the exact integer; 0 is the -8000 floor.
  for (Case c : {Case{100, 0}, Case{75, -228}, Case{50, -878}, Case{25, -1851}, Case{10, -2530}, Case{1, -2952},
                 Case{0, -8000}}) {
    EXPECT_EQ(CMusic::VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
  }
}

// Before the buffers arrive, a sound reports enable and volume 0. A looping Play is kept and
// starts once the buffer comes, while a once Play made in that time is dropped.
TEST_F(MusicTest, LoopingPlayBeforeTheBufferArrivesStartsWithItAndAOncePlayNeverDoes) {
  StartEngine();
  LoadHallPack(true);
  CMusic* item = engine.GetMusic("hall.aud/item.mp3");
  CMusic* other = engine.GetMusic("hall.aud/newemail.mp3");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(item->GetEnable(), 0);
  EXPECT_EQ(item->GetVolume(), 0);
  item->Play(0, 0, 0);
  other->Play(1, 0, 0);
  PumpUntilBatchDone();
  ASSERT_EQ(item->GetEnable(), 1);
  ASSERT_EQ(other->GetEnable(), 1);
  EXPECT_EQ(Status(item), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(Status(other), 0u);
  EXPECT_GT(MixedLevel(100), kHeard);
}

TEST_F(MusicTest, LooseMp3FileIsRegisteredUnderDefaultAndPlays) {
  StartEngine();
  std::string path;
  for (const Json::Value& file : listing["files"]) {
    // The loose file's name inside the content is given with Windows separators; its file on disk
    // is taken from the listing.
    if (file["path"].asString() == "data\\sound\\ding.mp3") path = folder + "/" + file["file"].asString();
  }
  ASSERT_FALSE(path.empty()) << "the generator wrote no loose sound";
  // A name with '/' would be split as pack/sound: name the file the Windows way.
  std::replace(path.begin(), path.end(), '/', '\\');
  ASSERT_TRUE(engine.LoadResource(path.c_str(), RES_SOUND_FILE, false));
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // A loose sound is found under "default/" followed by its whole path in lower case.
  CMusic* ding = engine.GetMusic(("default/" + lower).c_str());
  ASSERT_NE(ding, nullptr);
  EXPECT_EQ(ding->GetEnable(), 1);
  ding->Play(1, 0, 0);
  EXPECT_GT(MixedLevel(100), kHeard);
}

TEST_F(MusicTest, StereoMp3DecodesToAFloatWavImage) {
  // The listing's second pack is expected to be a sound pack whose second entry is NewEmail.mp3;
  // the entry's bytes are cut out by offset and length.
  const Json::Value& pack = listing["packs"][1];
  ASSERT_EQ(pack["kind"].asString(), "sound");
  std::ifstream file(folder + "/" + pack["file"].asString(), std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const Json::Value& entry = pack["entries"][1];
  ASSERT_EQ(entry["name"].asString(), "NewEmail.mp3");
  size_t offset = entry["offset"].asUInt(), length = entry["length"].asUInt();
  ASSERT_LE(offset + length, bytes.size());
  std::vector<BYTE> image;
  DecodeToWav(image, bytes.data() + offset, length);
  ASSERT_GT(image.size(), 44u);
  // Little-endian readers for the 44-byte WAV header.
  auto u16 = [&](size_t at) { return image[at] | image[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<DWORD>(u16(at) | u16(at + 2) << 16); };
  EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), image.size() - 8);
  EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  // Format 3 is IEEE float. With 2 channels of 32-bit samples, each frame is 8 bytes, so the byte
  // rate is 44100 * 8 and the block alignment is 8.
  EXPECT_EQ(u16(20), 3);
  EXPECT_EQ(u16(22), 2);
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 44100u * 8);
  EXPECT_EQ(u16(32), 8);
  EXPECT_EQ(u16(34), 32);
  EXPECT_EQ(std::string(image.begin() + 36, image.begin() + 40), "data");
  EXPECT_EQ(u32(40), image.size() - 44);
  // About half a second of samples.
  EXPECT_NEAR(static_cast<double>(u32(40)) / (44100 * 8), 0.5, 0.1);
}

// Bytes with no MPEG frames, a null buffer, and a missing file each leave the image empty,
// clearing what it held before; the missing file also returns -1. Neither an empty image nor a
// zeroed bare header yields a buffer.
TEST_F(MusicTest, BytesWithoutMpegFramesGiveAnEmptyImageAndNoBuffer) {
  std::vector<BYTE> junk(4000);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<BYTE>(i * 7 + 3);
  std::vector<BYTE> image = {1, 2, 3};
  DecodeToWav(image, junk.data(), junk.size());
  EXPECT_TRUE(image.empty());
  DecodeToWav(image, nullptr, 0);
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(DecodeFileToWav(image, (folder + "/no such file.mp3").c_str()), -1);
  EXPECT_TRUE(image.empty());
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  EXPECT_EQ(CreateSoundBufferFromWav(device, image), nullptr);
  std::vector<BYTE> headerOnly(44, 0);
  EXPECT_EQ(CreateSoundBufferFromWav(device, headerOnly), nullptr);
  device->Release();
}

TEST_F(MusicTest, ManagerNumbersSoundsOfItsPackInTheOrderAdded) {
  StartEngine();
  LoadHallPack(false);
  CMusic* item = engine.GetMusic("hall.aud/item.mp3");
  CMusic* other = engine.GetMusic("hall.aud/newemail.mp3");
  {
    CMusicManager manager;
    manager.SetAudFileName("hall.aud");
    // Leading backslashes in the name are accepted. A name the pack lacks returns false and is not
    // counted, so the two sounds are numbered 0 and 1 in the order added, whatever ids are given.
    EXPECT_TRUE(manager.AddMusic(SOUND_HALL, 7, "\\\\NewEmail.mp3", 1));
    EXPECT_TRUE(manager.AddMusic(SOUND_HALL, 3, "item.mp3", 0));
    EXPECT_FALSE(manager.AddMusic(SOUND_HALL, 0, "missing.mp3", 1));
    ASSERT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetMusic(0), other);
    EXPECT_EQ(manager.GetMusic(1), item);
    EXPECT_EQ(item->GetType(), SOUND_HALL);
    EXPECT_EQ(item->GetLoopCount(), 0);
    // Index 1 is item, added with loop count 0, so Play(1, 1, 0) still loops. An index of 5 and a
    // Stop(-1) both leave it playing.
    manager.Play(1, 1, 0);
    manager.Play(5, 0, 0);
    manager.Stop(-1);
    EXPECT_EQ(Status(item), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Release stops the manager's sounds and empties its list, so a Play after it reaches nothing.
    // The sounds stay registered with the engine after the manager goes.
    manager.Release();
    EXPECT_EQ(Status(item), 0u);
    EXPECT_EQ(manager.GetCount(), 0);
    manager.Play(0, 0, 0);
    EXPECT_LT(MixedLevel(50), kSilent);
  }
  EXPECT_EQ(engine.GetMusic("hall.aud/item.mp3"), item) << "the list's end removed a sound";
}

// Without an audio device the engine runs silent: sounds register but never get a buffer.
TEST_F(MusicTest, WithoutASoundDeviceSoundsRegisterAndStaySilent) {
  // An unknown driver name should leave DirectSoundCreate with no driver. If a device opens
  // anyway, the test restores the driver setting and manual audio before skipping.
  setenv("SDL_AUDIODRIVER", "qv-no-such-driver", 1);
  qvwin::test::UseDeviceAudio();
  IDirectSound* probe = nullptr;
  HRESULT made = DirectSoundCreate(nullptr, &probe, nullptr);
  if (probe != nullptr) probe->Release();
  if (made != DSERR_NODRIVER) {
    unsetenv("SDL_AUDIODRIVER");
    qvwin::test::UseManualAudio(kRate);
    GTEST_SKIP() << "an audio device opened despite the unknown driver";
  }
  StartEngine();
  // With no device, every sound call leaves the sound disabled and bufferless with volume 0, and
  // shows no message box.
  EXPECT_EQ(GetSoundDevice(), nullptr);
  LoadHallPack(false);
  CMusic* item = engine.GetMusic("hall.aud/item.mp3");
  ASSERT_NE(item, nullptr);
  item->Play(0, 0, 0);
  item->Stop();
  engine.SetMusicVolume(SOUND_OTHER, 40);
  EXPECT_EQ(item->GetEnable(), 0);
  EXPECT_EQ(item->GetBuffer(), nullptr);
  EXPECT_EQ(item->GetVolume(), 0);
  EXPECT_TRUE(boxes.empty());
  unsetenv("SDL_AUDIODRIVER");
  qvwin::test::UseManualAudio(kRate);
}

}  // namespace
