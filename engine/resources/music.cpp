#include "engine/resources/music.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/base/memory_manager.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "engine/resources/resource_loader.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace NEngine {

namespace {

const LONG kSilentAttenuation = -8000;

// A sound never holds more samples than this (about 12 minutes of 44.1 kHz stereo floats): the
// bytes come from packs and files of the program folder.
const size_t kMaxImageBytes = 256u << 20;

const size_t kWavHeaderBytes = 44;

// MPEG audio at its lowest rates gives at most about 96 bytes of stereo float samples per byte.
const size_t kMaxExpansion = 128;

void PutLE32(std::vector<BYTE>& out, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

void PutLE16(std::vector<BYTE>& out, size_t at, DWORD value) {
  out[at] = static_cast<BYTE>(value);
  out[at + 1] = static_cast<BYTE>(value >> 8);
}

CDxRenderSystem* RenderSystem() { return CSingleton<CDxRenderSystem>::SingletonPtr(); }

}  // namespace

// ---- CMusic ----

CMusic::CMusic()
    : m_eType(SOUND_OTHER),
      m_nEnable(0),
      m_pBuffer(nullptr),
      m_nLoopCount(1),
      m_dwStartPosition(0),
      m_nPending(0) {
  m_DelayTimer.SetCallBackTimer(TCallBack(&CMusic::OnGameTimer, this));
}

CMusic::~CMusic() {
  if (m_pBuffer != nullptr) m_pBuffer->Release();
  m_pBuffer = nullptr;
}

LONG CMusic::VolumeToAttenuation(LONG volume) {
  if (volume == 0) return kSilentAttenuation;
  // The angle and its sine are kept as 32-bit floats on purpose: the attenuations heard (and
  // reported) are those of single precision.
  float angle = static_cast<float>(static_cast<double>(volume) / 100.0 * 1.5707964);
  float sine = static_cast<float>(std::sin(angle));
  return static_cast<LONG>((sine - 1.0f) * 3000.0f);
}

void CMusic::Play(int loopCount, DWORD delay, DWORD startPosition) {
  m_dwStartPosition = static_cast<DWORD>(startPosition);
  if (loopCount != 1) m_nLoopCount = loopCount;
  if (m_nEnable != 0 && m_pBuffer != nullptr) {
    if (delay > 0) {
      m_DelayTimer.SetGameTimer(kMusicDelayTimer, static_cast<DWORD>(delay), 1);
    } else {
      // The empty notice of an immediate start, made once.
      static const TimerEvent s_NowEvent;
      OnGameTimer(s_NowEvent);
    }
  }
  if (m_nLoopCount != 1) m_nPending = 1;
}

TResult CMusic::OnGameTimer(const TimerEvent&) {
  // A sound disabled or without a buffer since the delay was set stays silent.
  if (m_pBuffer == nullptr) return TR_HANDLED;
  m_pBuffer->SetCurrentPosition(m_dwStartPosition);
  CDxRenderSystem* system = RenderSystem();
  SetVolume(system != nullptr ? system->GetVolume(m_eType) : 100);
  m_pBuffer->Play(0, 0, m_nLoopCount != 1 ? DSBPLAY_LOOPING : 0);
  return TR_HANDLED;
}

void CMusic::Stop() {
  if (m_nEnable == 0 || m_pBuffer == nullptr) return;
  m_pBuffer->Stop();
  m_pBuffer->SetCurrentPosition(0);
}

void CMusic::SetBuffer(IDirectSoundBuffer* buffer) {
  // A sound loaded again lets its old buffer go.
  if (m_pBuffer != nullptr && m_pBuffer != buffer) {
    m_pBuffer->Stop();
    m_pBuffer->Release();
  }
  m_pBuffer = buffer;
  if (buffer == nullptr) return;
  m_nEnable = 1;
  if (m_nPending != 0) Play(m_nLoopCount, 0, m_dwStartPosition);
}

void CMusic::SetVolume(const LONG& volume) {
  if (m_nEnable == 0 || m_pBuffer == nullptr) return;
  m_pBuffer->SetVolume(VolumeToAttenuation(volume));
}

LONG CMusic::GetVolume() const {
  if (m_nEnable == 0 || m_pBuffer == nullptr) return 0;
  LONG attenuation = 0;
  m_pBuffer->GetVolume(&attenuation);
  return attenuation / 100 + 100;
}

// ---- CMusicManager ----

CMusicManager::CMusicManager() : m_pData(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0) {}

CMusicManager::~CMusicManager() {
  AllStop();
  CSimpleMemoryManager::Free(m_pData);
  m_pData = nullptr;
}

void CMusicManager::SetAudFileName(const char* name) { m_strAudFileName = name != nullptr ? name : ""; }

bool CMusicManager::AddMusic(SoundType kind, int, const char* name, int loopCount) {
  if (name == nullptr) return false;
  while (*name == '\\') ++name;
  CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr();
  if (engine == nullptr) return false;
  BaseString full = m_strAudFileName + "/" + name;
  CMusic* music = engine->GetMusic(full.c_str());
  if (music == nullptr) return false;
  music->SetType(kind);
  music->SetLoopCount(loopCount);
  if (m_nCount == m_nCapacity) {
    int grown = m_nCapacity + (m_nGrowBy > 0 ? m_nGrowBy : (m_nCapacity > 4 ? m_nCapacity : 4));
    void* block = CSimpleMemoryManager::ReAlloc(m_pData, sizeof(CMusic*) * static_cast<size_t>(grown));
    if (block == nullptr) return false;
    m_pData = static_cast<CMusic**>(block);
    m_nCapacity = grown;
  }
  m_pData[m_nCount++] = music;
  return true;
}

CMusic* CMusicManager::GetMusic(int number) const {
  return number >= 0 && number < m_nCount ? m_pData[number] : nullptr;
}

void CMusicManager::Play(int number, int loopCount, DWORD delay) {
  if (CMusic* music = GetMusic(number)) music->Play(loopCount, delay, 0);
}

void CMusicManager::Stop(int number) {
  if (CMusic* music = GetMusic(number)) music->Stop();
}

void CMusicManager::AllStop() {
  for (int i = 0; i < m_nCount; ++i) m_pData[i]->Stop();
}

void CMusicManager::Release() {
  AllStop();
  m_nCount = 0;
}

// ---- decoding ----

int DecodeToWav(std::vector<BYTE>& image, const BYTE* bytes, size_t length) {
  image.clear();
  static std::once_flag s_Init;
  std::call_once(s_Init, [] { mpg123_init(); });
  int result = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &result);
  if (handle == nullptr) return -1;
  if (mpg123_param(handle, MPG123_VERBOSE, 4, 0.0) != MPG123_OK ||
      mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_SEEKBUFFER | MPG123_FUZZY | MPG123_QUIET, 0.0) !=
          MPG123_OK ||
      mpg123_param(handle, MPG123_INDEX_SIZE, -1, 0.0) != MPG123_OK) {
    mpg123_delete(handle);
    return -1;
  }
  bool formats = mpg123_format_none(handle) == MPG123_OK;
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
    formats = formats && mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
  }
  if (!formats) {
    mpg123_delete(handle);
    return -1;
  }
  mpg123_close(handle);
  if (mpg123_open_feed(handle) != MPG123_OK) {
    mpg123_delete(handle);
    return -1;
  }
  bool header = false;
  // With the whole size known the decoder can tell (or guess) the length before decoding, so the
  // image is made once at its size instead of growing a frame at a time.
  if (length > 0) mpg123_set_filesize(handle, static_cast<off_t>(length));
  result = bytes != nullptr && length > 0 ? mpg123_feed(handle, bytes, length) : MPG123_NEED_MORE;
  if (result != MPG123_ERR && result != MPG123_NEED_MORE) {
    do {
      off_t frame = 0;
      unsigned char* audio = nullptr;
      size_t done = 0;
      result = mpg123_decode_frame(handle, &frame, &audio, &done);
      if (result == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle, &rate, &channels, &encoding);
        DWORD bits = encoding == MPG123_ENC_FLOAT_64 ? 64
                     : encoding == MPG123_ENC_FLOAT_32 ? 32
                     : (encoding & MPG123_ENC_16) != 0 ? 16
                                                       : 8;
        DWORD tag = (encoding & MPG123_ENC_FLOAT) != 0 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
        size_t at = image.size();
        image.resize(at + kWavHeaderBytes);
        std::memcpy(&image[at], "RIFF", 4);
        PutLE32(image, at + 4, 0);
        std::memcpy(&image[at + 8], "WAVEfmt ", 8);
        PutLE32(image, at + 16, 16);
        PutLE16(image, at + 20, tag);
        PutLE16(image, at + 22, static_cast<DWORD>(channels));
        PutLE32(image, at + 24, static_cast<DWORD>(rate));
        PutLE32(image, at + 28, bits * static_cast<DWORD>(rate) / 8 * static_cast<DWORD>(channels));
        PutLE16(image, at + 32, bits / 8 * static_cast<DWORD>(channels));
        PutLE16(image, at + 34, bits);
        std::memcpy(&image[at + 36], "data", 4);
        PutLE32(image, at + 40, 0);
        header = true;
        const off_t frames = mpg123_length(handle);
        if (frames > 0) {
          const size_t expected = static_cast<size_t>(frames) * bits / 8 * static_cast<size_t>(channels);
          // A length read from the stream's own tag is believed only as far as such a stream can
          // really expand.
          image.reserve(image.size() + std::min({expected, kMaxImageBytes, length * kMaxExpansion}));
        }
      }
      if (header && audio != nullptr && done > 0) {
        if (image.size() + done > kMaxImageBytes) break;
        image.insert(image.end(), audio, audio + done);
      }
      // Every other result ends the stream too, so a decoder that reports something unexpected
      // cannot keep this loop turning.
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
  }
  if (header) {
    PutLE32(image, 4, static_cast<DWORD>(image.size() - 8));
    PutLE32(image, 40, static_cast<DWORD>(image.size() - kWavHeaderBytes));
  }
  mpg123_close(handle);
  mpg123_delete(handle);
  return result;
}

int DecodeFileToWav(std::vector<BYTE>& image, const char* path) {
  image.clear();
  if (path == nullptr) return -1;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  std::vector<BYTE> bytes;
  DWORD read = 0;
  // A file too large to hold as samples is not read at all.
  if (high == 0 && size != INVALID_FILE_SIZE && size < kMaxImageBytes) {
    bytes.resize(size);
    if (size == 0 || ReadFile(file, bytes.data(), size, &read, nullptr) == FALSE) read = 0;
  }
  CloseHandle(file);
  return DecodeToWav(image, bytes.data(), read);
}

}  // namespace NEngine
