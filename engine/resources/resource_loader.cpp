/*
 * Loads pictures and sounds from index packs, record packs and loose files into the shared image
 * and sound maps, either at once on the calling thread or through a pool of decoding threads. An
 * asynchronous job is appended to m_Jobs under m_Lock, and a cursor hands jobs out in order.
 * Worker threads take them through TakeJob or HandOver, build a texture or sound buffer in
 * DecodeJob, and put them in m_Decoded. One posted message per batch lets the loader's window run
 * CompleteJob, which stores the result in the maps. Once every queued job has been handed back,
 * ClearJobs frees the jobs and the packs their data pointed into.
 */
#include "engine/resources/resource_loader.h"

#include <mpg123.h>

#include <cstring>
#include <memory>

#include "engine/render/render_system.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/process_memory.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/messages.h"

namespace NEngine {
namespace {

// Used as the pack key for loose files and index image packs, and as the item key of each folder's
// whole-picture node.
const char* const kDefault = "default";

// Bytes in this range open a two-byte character; LowerName skips the byte after them.
bool IsLeadByte(BYTE c) { return c >= 0x81 && c <= 0xFE; }

// The text after the last '\' (the whole name without one), lower-cased.
BaseString KeyOf(const char* name) {
  // Only a backslash splits: "data\Voice.pak" gives "voice.pak", while "data/Voice.pak" stays
  // whole as "data/voice.pak".
  const char* slash = std::strrchr(name, '\\');
  return LowerName(slash != nullptr ? slash + 1 : name);
}

// Reads four bytes least significant first; the caller must make sure all four exist. For example,
// 2C 00 00 00 gives 44.
DWORD GetLE32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

}  // namespace

// Only ASCII A to Z are lowered, and the byte after a lead byte is left as it is. For example,
// "Ab", 0x81, "A" becomes "ab", 0x81, "A", because the final 0x41 is a trail byte. A lead byte in
// the last position is taken as a single byte.
BaseString LowerName(const char* name) {
  BaseString lower(name);
  if (lower.empty()) return lower;
  char* p = lower.mutable_data();
  size_t n = lower.length();
  for (size_t i = 0; i < n; ++i) {
    BYTE c = static_cast<BYTE>(p[i]);
    if (IsLeadByte(c) && i + 1 < n) {
      ++i;  // the trail byte is part of the character, never a letter of its own
    } else if (c >= 'A' && c <= 'Z') {
      p[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

// Traced results: "ui/btn/ok" gives ui, btn, ok. "ui/btn" gives ui, btn, default. "btn" gives
// default, btn, default. "a/b/c/d" gives a, b, "c/d", since only the first two slashes split.
void SplitResourceName(const BaseString& name, BaseString& pack, BaseString& folder, BaseString& item) {
  pack = kDefault;
  folder = name;
  item = kDefault;
  size_t slash = name.find('/');
  if (name.empty() || slash == BaseString::npos) return;
  pack = name.substr(0, slash);
  folder = name.substr(slash + 1);
  size_t second = folder.find('/');
  if (folder.empty() || second == BaseString::npos) return;
  item = folder.substr(second + 1);
  folder = folder.substr(0, second);
}

// ---- texture makers ----

namespace {

// On failure any texture is released and the node is left untouched. On success the node takes the
// texture's reference, and its visible and full sizes are set to the image size in info; left, top
// and offsets are not touched.
bool FillNode(HRESULT result, IDirect3DTexture9* texture, const D3DXIMAGE_INFO& info, SVeinNodeV2* node) {
  if (FAILED(result) || texture == nullptr) {
    if (texture != nullptr) texture->Release();
    return false;
  }
  node->m_fWidth = node->m_fFullWidth = static_cast<float>(info.Width);
  node->m_fHeight = node->m_fFullHeight = static_cast<float>(info.Height);
  node->m_pTexture = texture;
  return true;
}

}  // namespace

bool CreateTextureFromMemory(const void* data, DWORD size, SVeinNodeV2* node, IDirect3DDevice9* device) {
  if (data == nullptr || size == 0 || device == nullptr) return false;
  D3DXIMAGE_INFO info;
  std::memset(&info, 0, sizeof(info));
  IDirect3DTexture9* texture = nullptr;
  // One mip level, no filtering and non-power-of-two sizes, in A8R8G8B8, so every pixel has an
  // alpha byte that DecodeJob can overwrite for record pictures.
  HRESULT result = D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                                       1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                       D3DX_FILTER_NONE, 0, &info, nullptr, &texture);
  return FillNode(result, texture, info, node);
}

bool CreateTextureFromFile(SVeinNodeV2* node, IDirect3DDevice9* device, const char* path) {
  if (device == nullptr || path == nullptr) return false;
  D3DXIMAGE_INFO info;
  std::memset(&info, 0, sizeof(info));
  IDirect3DTexture9* texture = nullptr;
  // Same texture settings as CreateTextureFromMemory, read from a path on disk.
  HRESULT result = D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                0, &info, nullptr, &texture);
  return FillNode(result, texture, info, node);
}

// ---- sound device and buffers ----

namespace {

// Shared by every loader. Only the loader that stored it (m_bMadeSound) releases it, in its
// destructor.
std::atomic<IDirectSound*> g_pDirectSound{nullptr};

// The window the sound device is bound to; made once, gone at exit.
CQVWnd& SoundWindow() {
  // A function-local static, so it is made on the first call.
  static CQVWnd s_Window;
  return s_Window;
}

}  // namespace

IDirectSound* GetSoundDevice() { return g_pDirectSound.load(); }

// Reads a fixed 44-byte WAV layout: format length at 16, format at 20, data length at 40 and
// samples from 44. The format copy is capped at sizeof(WAVEFORMATEX), so a 16-byte PCM format
// keeps cbSize at zero from the memset. The caller owns the returned reference, or gets null.
IDirectSoundBuffer* CreateSoundBufferFromWav(IDirectSound* device, const std::vector<BYTE>& image) {
  const size_t header = 44;
  if (device == nullptr || image.size() < header) return nullptr;
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof(format));
  DWORD formatLength = GetLE32(image.data() + 16);
  std::memcpy(&format, image.data() + 20, formatLength < sizeof(format) ? formatLength : sizeof(format));
  DWORD dataLength = GetLE32(image.data() + 40);
  // The header's length is trusted only as far as the samples really go.
  if (dataLength > image.size() - header) dataLength = static_cast<DWORD>(image.size() - header);
  DSBUFFERDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = DSBUFFERDESC_SIZE32;
  // GLOBALFOCUS keeps the buffer audible while another window has focus.
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
  desc.dwBufferBytes = dataLength;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr) return nullptr;
  void* part = nullptr;
  DWORD partBytes = 0;
  // A lost buffer is restored and locked one more time before giving up.
  HRESULT locked = buffer->Lock(0, 0, &part, &partBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  if (locked == DSERR_BUFFERLOST) {
    buffer->Restore();
    locked = buffer->Lock(0, 0, &part, &partBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  }
  if (FAILED(locked) || part == nullptr) {
    buffer->Release();
    return nullptr;
  }
  // Copies whichever is smaller, the locked size or the clamped sample length.
  std::memcpy(part, image.data() + header, partBytes < dataLength ? partBytes : dataLength);
  if (FAILED(buffer->Unlock(part, partBytes, nullptr, 0))) {
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

// ---- CDxTextureLoader ----

CDxTextureLoader::~CDxTextureLoader() {
  // Clears the flag Run's loop tests, then waits for the thread to end.
  m_bRunning = 0;
  Join();
}

void CDxTextureLoader::Join() {
  // A loader whose thread never started has no handle, so this returns at once.
  if (m_hThread != nullptr) WaitForSingleObject(m_hThread, INFINITE);
}

int CDxTextureLoader::Run() {
  SLoadJob* job = nullptr;
  while (m_bRunning != 0) {
    // The wake event is waited for only when the queue ran dry: while jobs wait, the next one is
    // taken as the last goes back, under one lock.
    if (job == nullptr) job = m_pOwner->TakeJob();
    // TakeJob returns null when nothing waits or when stopping. The sleep then gives the loop a
    // chance to recheck m_bRunning.
    if (job == nullptr) {
      Sleep(1);
      continue;
    }
    m_pOwner->DecodeJob(job);
    // m_dwIndex travels as the wParam of the done message.
    job = m_pOwner->HandOver(job, m_dwIndex);
  }
  return 0;
}

// ---- CDxResourceLoader ----

CDxResourceLoader::CDxResourceLoader(ImageResMap* images, SoundResMap* sounds, CDxDevice* device)
    : m_pImages(images), m_pSounds(sounds), m_pDevice(device), m_hWakeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

// Threads are stopped and joined first, because they may still hold jobs that ClearJobs deletes.
// The shared sound device is released only if this loader created it.
CDxResourceLoader::~CDxResourceLoader() {
  StopLoaders();
  ClearJobs();
  for (SLoadJob* job : m_Deferred) delete job;
  m_Deferred.clear();
  delete[] m_pLoaders;
  m_pLoaders = nullptr;
  if (m_hWakeEvent != nullptr) CloseHandle(m_hWakeEvent);
  m_hWakeEvent = nullptr;
  if (m_pSound != nullptr) m_pSound->Release();
  m_pSound = nullptr;
  if (m_bMadeSound) {
    IDirectSound* device = g_pDirectSound.exchange(nullptr);
    if (device != nullptr) device->Release();
    m_bMadeSound = false;
  }
}

bool CDxResourceLoader::StartLoaders() {
  // A repeated call starts no threads and just reports whether the window exists.
  if (m_pLoaders != nullptr) return m_hWnd != nullptr;
  // The device is created once per process. SetCooperativeLevel needs a window, so the hidden
  // sound window is made first.
  if (g_pDirectSound.load() == nullptr) {
    IDirectSound* device = nullptr;
    if (SUCCEEDED(DirectSoundCreate(nullptr, &device, nullptr)) && device != nullptr) {
      CQVWnd& window = SoundWindow();
      if (window.m_hWnd == nullptr) window.CreateWnd();
      device->SetCooperativeLevel(window.m_hWnd, DSSCL_PRIORITY);
      g_pDirectSound.store(device);
      m_bMadeSound = true;
    }
  }
  // The threads make buffers on the device; this loader keeps it alive while they may.
  m_pSound = g_pDirectSound.load();
  if (m_pSound != nullptr) m_pSound->AddRef();
  SYSTEM_INFO system;
  std::memset(&system, 0, sizeof(system));
  GetSystemInfo(&system);
  int processors = system.dwNumberOfProcessors > 0 ? static_cast<int>(system.dwNumberOfProcessors) : 1;
  // For example, 4 processors give 8 decoding threads.
  m_nThreadCount = 2 * processors;
  m_pLoaders = new CDxTextureLoader[m_nThreadCount];
  for (int i = 0; i < m_nThreadCount; ++i) {
    CDxTextureLoader& loader = m_pLoaders[i];
    loader.m_pOwner = this;
    loader.m_dwIndex = static_cast<DWORD>(i);
    // The index is set before the start: the thread reads it as soon as it has a job.
    if (loader.Start()) SetThreadPriority(loader.GetHandle(), THREAD_PRIORITY_BELOW_NORMAL);
  }
  // This window receives the hand-back messages, and its creation decides the result.
  return CreateWnd();
}

void CDxResourceLoader::StopLoaders() {
  // Set under the lock so TakeWaitingJobLocked hands out no job after this point.
  m_Lock.Lock();
  m_bStopping = true;
  m_Lock.Unlock();
  for (int i = 0; m_pLoaders != nullptr && i < m_nThreadCount; ++i) m_pLoaders[i].AskStop();
  // The event is manual-reset and TakeJob leaves it set while stopping, so one SetEvent wakes
  // every waiting thread and keeps it from waiting again.
  if (m_hWakeEvent != nullptr) SetEvent(m_hWakeEvent);
  for (int i = 0; m_pLoaders != nullptr && i < m_nThreadCount; ++i) m_pLoaders[i].Join();
}

// m_Jobs only grows until ClearJobs, so this counts every job queued since the last clear, taken
// or not.
int CDxResourceLoader::GetQueuedCount() {
  m_Lock.Lock();
  int count = static_cast<int>(m_Jobs.size());
  m_Lock.Unlock();
  return count;
}

int CDxResourceLoader::GetDecodedCount() {
  m_Lock.Lock();
  int count = static_cast<int>(m_Decoded.size());
  m_Lock.Unlock();
  return count;
}

// A synchronous job is decoded and stored on the caller's thread; it is often a stack local, so
// nothing keeps it afterwards.
void CDxResourceLoader::QueueJob(SLoadJob* job, bool async) {
  if (job == nullptr) return;
  if (!async) {
    DecodeJob(job);
    CompleteJob(job);
    return;
  }
  m_Lock.Lock();
  // The event is set only when no job was waiting. TakeJob resets it only after finding the queue
  // empty under this same lock, so while jobs wait it is already set.
  if (m_nCursor == static_cast<int>(m_Jobs.size())) SetEvent(m_hWakeEvent);
  m_Jobs.push_back(job);
  m_Lock.Unlock();
}

SLoadJob* CDxResourceLoader::TakeJob() {
  // Every thread blocked here wakes when the event is set, and each competes for the next job
  // under the lock.
  WaitForSingleObject(m_hWakeEvent, INFINITE);
  m_Lock.Lock();
  SLoadJob* job = TakeWaitingJobLocked();
  if (job == nullptr && !m_bStopping) ResetEvent(m_hWakeEvent);
  m_Lock.Unlock();
  return job;
}

// Builds the job's texture or sound buffer without touching the maps; CompleteJob does that. It
// runs on worker threads and on the main thread alike.
void CDxResourceLoader::DecodeJob(SLoadJob* job) {
  if (job == nullptr) return;
  IDirect3DDevice9* device = m_pDevice != nullptr ? m_pDevice->m_pD3DDevice : nullptr;
  switch (job->m_dwKind) {
    case JOB_PACK_IMAGE:
      if (!CreateTextureFromMemory(job->m_pData, job->m_pEntry->m_dwLength, &job->m_Node, device)) {
        MessageBoxA(nullptr, job->m_pEntry->m_szName, "从内存创建纹理失败!", MB_OK);
      }
      break;
    case JOB_RECORD_IMAGE: {
      MfdJpeg4Data* record = job->m_pRecord;
      if (record->m_pJpeg == nullptr || record->m_dwJpegLength == 0) break;
      if (!CreateTextureFromMemory(record->m_pJpeg, record->m_dwJpegLength, &job->m_Node, device)) break;
      // The sizes are those FillNode copied from the image. A 100×50 picture takes a 5000-byte
      // plane, one byte per pixel, row by row.
      size_t width = static_cast<size_t>(job->m_Node.m_fFullWidth);
      size_t height = static_cast<size_t>(job->m_Node.m_fFullHeight);
      // The plane comes back at exactly width × height bytes, with missing bytes opaque, so the
      // copy below never reads past it.
      InflateAlphaPlane(record->m_pAlpha, record->m_dwAlphaLength, width * height, record->m_AlphaPlane);
      D3DLOCKED_RECT locked;
      if (FAILED(job->m_Node.m_pTexture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) break;
      const BYTE* plane = record->m_AlphaPlane.data();
      for (size_t y = 0; y < height; ++y) {
        // Rows are stepped by Pitch, which may exceed four bytes per pixel. Byte 3 of each
        // A8R8G8B8 pixel in memory is its alpha.
        BYTE* row = static_cast<BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        for (size_t x = 0; x < width; ++x) row[4 * x + 3] = *plane++;
      }
      job->m_Node.m_pTexture->UnlockRect(0);
      break;
    }
    case JOB_PACK_SOUND:
      // Without a sound device no buffer is made, and the sound later receives a null buffer.
      if (m_pSound != nullptr) {
        std::vector<BYTE> image;
        DecodeToWav(image, job->m_pData, job->m_pEntry->m_dwLength);
        job->m_pSoundBuffer = CreateSoundBufferFromWav(m_pSound, image);
      }
      break;
    case JOB_FILE_IMAGE:
      // Said when the job is attached, on the main thread, whichever thread decoded it.
      job->m_bFailed = !CreateTextureFromFile(&job->m_Node, device, job->m_strPath.c_str());
      break;
    case JOB_FILE_SOUND:
      if (m_pSound != nullptr) {
        std::vector<BYTE> image;
        DecodeFileToWav(image, job->m_strPath.c_str());
        job->m_pSoundBuffer = CreateSoundBufferFromWav(m_pSound, image);
      }
      break;
    default: break;
  }
}

// Runs where the job is handed back, or on the caller for synchronous jobs. It moves the job's
// texture or buffer into the maps under a lower-cased name.
void CDxResourceLoader::CompleteJob(SLoadJob* job) {
  if (job == nullptr) return;
  if (job->m_bAwaited) {
    job->m_bAwaited = false;
    --m_nAwaited;
  }
  if (job->m_dwKind == JOB_FILE_IMAGE && job->m_bFailed) {
    MessageBoxA(nullptr, job->m_strPath.c_str(), "从文件创建纹理失败!", MB_OK);
  }
  BaseString name;
  if (job->m_dwKind == JOB_RECORD_IMAGE) {
    name = job->m_pRecord->m_strName;
  } else if (job->m_dwKind == JOB_FILE_IMAGE || job->m_dwKind == JOB_FILE_SOUND) {
    name = job->m_strPath;
  } else {
    name = job->m_pEntry->m_szName;
  }
  // Entry and record names may have capitals, and the map keys are always lower-case.
  name = LowerName(name.c_str());
  if (job->m_dwKind == JOB_PACK_SOUND || job->m_dwKind == JOB_FILE_SOUND) {
    // The sound takes over the job's reference.
    IDirectSoundBuffer* buffer = job->m_pSoundBuffer;
    job->m_pSoundBuffer = nullptr;
    (*m_pSounds)[job->m_strPack][name].SetBuffer(buffer);
    return;
  }
  // Indexing creates the folder if it is absent. Every node in it, the whole picture and each
  // region, shares one texture, but only the default node's reference is counted.
  ImageItemMap& folder = (*m_pImages)[job->m_strPack][name];
  // A folder loaded again lets its old texture go; the default node holds the folder's reference.
  IDirect3DTexture9* old = folder[kDefault].m_pTexture;
  // Skipping the same texture keeps a reload of an identical pointer from releasing what is about
  // to be stored.
  if (old != nullptr && old != job->m_Node.m_pTexture) old->Release();
  // After a failed decode m_pTexture is null, so every node in the folder is set to null.
  for (int i = 0; i < folder.GetSize(); ++i) folder.GetAt(i)->m_Value.m_pTexture = job->m_Node.m_pTexture;
  // The nodes own the texture now.
  job->m_Node.m_pTexture = nullptr;
}

// The decoded job is put back and the next waiting one taken under one lock. A message is posted
// only when m_Decoded was empty, and lParam is not read by OnWndMsg.
SLoadJob* CDxResourceLoader::HandOver(SLoadJob* decoded, DWORD threadIndex) {
  m_Lock.Lock();
  const bool first = m_Decoded.empty();
  m_Decoded.push_back(decoded);
  SLoadJob* next = TakeWaitingJobLocked();
  m_Lock.Unlock();
  // One message brings back every job decoded until it is handled: the main thread wakes once
  // for a run of pictures rather than once for each.
  if (first) PostMessageA(m_hWnd, kLoadJobDoneMessage, threadIndex, reinterpret_cast<LPARAM>(decoded));
  return next;
}

bool CDxResourceLoader::OnWndMsg(UINT message, WPARAM, LPARAM) {
  if (message != kLoadJobDoneMessage) return false;
  // The message's job is the first of those waiting; they are all taken here, so a message
  // handled after its jobs went back with an earlier one finds none, and never touches a job
  // the queue has let go.
  std::vector<SLoadJob*> decoded;
  m_Lock.Lock();
  // Swapping under the lock lets workers keep adding jobs while this thread completes the batch.
  decoded.swap(m_Decoded);
  m_Lock.Unlock();
  for (SLoadJob* job : decoded) {
    // Once stopped, the queue may already be cleared.
    if (m_bStopping) break;
    HandBack(job);
  }
  return true;
}

// Example: with 3 jobs queued, the third hand-back makes m_nCompleted 3 ≥ 3 and everything is
// cleared. This must be called without m_Lock held, since GetQueuedCount takes it.
void CDxResourceLoader::HandBack(SLoadJob* job) {
  CompleteJob(job);
  if (job != nullptr && ++m_nCompleted >= GetQueuedCount()) ClearJobs();
}

SLoadJob* CDxResourceLoader::TakeWaitingJob() {
  m_Lock.Lock();
  SLoadJob* job = TakeWaitingJobLocked();
  m_Lock.Unlock();
  return job;
}

// The caller holds m_Lock. The cursor only moves forward, and taken jobs stay in m_Jobs until
// ClearJobs.
SLoadJob* CDxResourceLoader::TakeWaitingJobLocked() {
  if (m_bStopping || m_nCursor >= static_cast<int>(m_Jobs.size()) || m_Jobs[m_nCursor] == nullptr) return nullptr;
  return m_Jobs[m_nCursor++];
}

// Each deferred job is decoded, stored and deleted on the calling thread; m_Deferred is empty
// afterwards.
void CDxResourceLoader::FinishDeferredJobs() {
  // Deferred jobs are this thread's alone: no hand-back, no batch.
  std::vector<SLoadJob*> deferred;
  deferred.swap(m_Deferred);
  for (SLoadJob* job : deferred) {
    DecodeJob(job);
    CompleteJob(job);
    delete job;
  }
}

// Stored paths are lower-case, so the argument is lowered before comparing. Only the first match
// runs, and it is removed from the list before it is decoded.
bool CDxResourceLoader::FinishDeferredImage(const char* path) {
  if (path == nullptr || m_Deferred.empty()) return false;
  BaseString lower = LowerName(path);
  for (auto it = m_Deferred.begin(); it != m_Deferred.end(); ++it) {
    SLoadJob* job = *it;
    if (job->m_strPath != lower) continue;
    m_Deferred.erase(it);
    DecodeJob(job);
    CompleteJob(job);
    delete job;
    return true;
  }
  return false;
}

void CDxResourceLoader::FinishQueuedJobs() { FinishJobs(false); }

void CDxResourceLoader::FinishAwaitedJobs() { FinishJobs(true); }

// The queue count drops to zero only when ClearJobs runs after the last hand-back. With
// awaitedOnly, the loop also stops once no awaited job is left. Waiting jobs are decoded on this
// thread.
void CDxResourceLoader::FinishJobs(bool awaitedOnly) {
  while (!m_bStopping && GetQueuedCount() > 0 && (!awaitedOnly || m_nAwaited > 0)) {
    if (SLoadJob* job = TakeWaitingJob()) {
      DecodeJob(job);
      HandBack(job);
      continue;
    }
    // Every job left is on a thread: only the loader's own hand-backs are taken meanwhile, the
    // rest of the queue keeps its order.
    MSG msg{};
    // GetMessageA gives 0 on WM_QUIT and -1 on error; either way the loop returns with jobs
    // unfinished. Without a window no hand-back can arrive.
    if (m_hWnd == nullptr || GetMessageA(&msg, m_hWnd, kLoadJobDoneMessage, kLoadJobDoneMessage) <= 0) {
      // The loop's quit passes every filter: it is put back for the loop.
      if (m_hWnd != nullptr && msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessageA(&msg);
  }
}

// Releases the texture or buffer of any job not yet handed back and deletes every job. It resets
// the cursor and counters and frees the packs whose buffers the jobs pointed into.
void CDxResourceLoader::ClearJobs() {
  m_Lock.Lock();
  for (SLoadJob* job : m_Jobs) {
    // A job decoded but never handed back still holds its texture.
    if (job->m_Node.m_pTexture != nullptr) job->m_Node.m_pTexture->Release();
    if (job->m_pSoundBuffer != nullptr) job->m_pSoundBuffer->Release();
    delete job;
  }
  m_Jobs.clear();
  m_Decoded.clear();
  m_nCursor = 0;
  m_nCompleted = 0;
  m_Lock.Unlock();
  m_nAwaited = 0;
  for (SPackRecord* pack : m_Packs) delete pack;
  m_Packs.clear();
  // Passing -1 for both sizes asks Windows to trim as many of the process's pages as it can.
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

// ---- loading ----

bool CDxResourceLoader::LoadByType(int kind, const char* name, bool async) {
  if (name == nullptr) return false;
  // Kinds: 0 image index pack, 1 sound index pack, 2 record pack, 3 sound file, 4 image file.
  if (kind < 0 || kind > 4) return false;
  if (kind == 3) return LoadSoundFile(name, async);
  if (kind == 4) return LoadImageFile(name, async);
  // An asynchronous pack lives in m_Packs until ClearJobs, since queued jobs point into it. A
  // synchronous one is freed on return, after its jobs have completed.
  std::unique_ptr<SPackRecord> local;
  SPackRecord* pack = new SPackRecord;
  if (async) {
    m_Packs.push_back(pack);
  } else {
    local.reset(pack);
  }
  pack->m_strPath = name;
  pack->m_nKind = kind;
  if (kind == 0) {
    // Image packs share the "default" pack key with loose files, so their entry names share one
    // folder map.
    pack->m_strKey = kDefault;
    return LoadImagePack(pack, async);
  }
  if (kind == 1) {
    // Example: "data\Voice.pak" becomes the sound pack key "voice.pak.aud".
    pack->m_strKey = KeyOf(name) + ".aud";
    return LoadSoundPack(pack, async);
  }
  pack->m_strKey = KeyOf(name);
  return LoadRecordPack(pack, async);
}

bool CDxResourceLoader::LoadImagePack(SPackRecord* pack, bool async) {
  if (!CheckIndexPack(kIndexPackImage, pack->m_strPath.c_str(), pack->m_Index)) {
    MessageBoxA(nullptr, "检查资源包出错，请重新下载", "错误", MB_OK);
    return false;
  }
  if (!ReadIndexPack(kIndexPackImage, pack->m_strPath.c_str(), pack->m_Index)) {
    MessageBoxA(nullptr, "加载资源包出错，请重新下载", "错误", MB_OK);
    return false;
  }
  // Each node's size comes from the PNG header now, so it is known before the texture exists.
  for (const SPackEntry& entry : pack->m_Index.m_Entries) {
    BaseString folder = LowerName(entry.m_szName);
    SVeinNodeV2& node = (*m_pImages)[kDefault][folder][kDefault];
    node.m_strPack = kDefault;
    node.m_strFolder = folder;
    node.m_strItem = kDefault;
    const BYTE* data = pack->m_Index.m_pBuffer + entry.m_dwOffset;
    PngHeaderSize(data, entry.m_dwLength, &node.m_fWidth, &node.m_fHeight);
    node.m_fFullWidth = node.m_fWidth;
    node.m_fFullHeight = node.m_fHeight;
    SLoadJob local;
    // A stack job is enough for synchronous loading, because QueueJob finishes it before
    // returning.
    SLoadJob* job = async ? new SLoadJob : &local;
    job->m_dwKind = JOB_PACK_IMAGE;
    job->m_strPack = kDefault;
    job->m_pData = data;
    job->m_pEntry = &entry;
    QueueJob(job, async);
  }
  return true;
}

bool CDxResourceLoader::LoadSoundPack(SPackRecord* pack, bool async) {
  if (!CheckIndexPack(kIndexPackSound, pack->m_strPath.c_str(), pack->m_Index)) {
    MessageBoxA(nullptr, "检查资源包出错，请重新下载", "错误", MB_OK);
    return false;
  }
  if (!ReadIndexPack(kIndexPackSound, pack->m_strPath.c_str(), pack->m_Index)) {
    MessageBoxA(nullptr, "加载资源包出错，请重新下载", "错误", MB_OK);
    return false;
  }
  for (const SPackEntry& entry : pack->m_Index.m_Entries) {
    BaseString name = LowerName(entry.m_szName);
    (*m_pSounds)[pack->m_strKey][name].SetNames(pack->m_strKey, name);
    SLoadJob local;
    SLoadJob* job = async ? new SLoadJob : &local;
    job->m_dwKind = JOB_PACK_SOUND;
    job->m_strPack = pack->m_strKey;
    job->m_pData = pack->m_Index.m_pBuffer + entry.m_dwOffset;
    job->m_pEntry = &entry;
    QueueJob(job, async);
  }
  return true;
}

bool CDxResourceLoader::LoadRecordPack(SPackRecord* pack, bool async) {
  if (!ReadRecordPack(pack->m_Record, pack->m_strPath.c_str())) {
    MessageBoxA(nullptr, "加载资源包出错", "错误", MB_OK);
    return false;
  }
  ImageFolderMap& folders = (*m_pImages)[pack->m_strKey];
  for (MfdResData* data : pack->m_Record.m_Records) {
    // Only 'k' records that carry a JPEG become folders; others are skipped.
    auto* record = data != nullptr && data->m_cLetter == 'k' ? static_cast<MfdJpeg4Data*>(data) : nullptr;
    if (record == nullptr || record->m_pJpeg == nullptr) continue;
    BaseString folderName = LowerName(record->m_strName.c_str());
    ImageItemMap& items = folders[folderName];
    SVeinNodeV2& whole = items[kDefault];
    whole.m_strPack = pack->m_strKey;
    whole.m_strFolder = folderName;
    whole.m_strItem = kDefault;
    whole.m_fFullWidth = whole.m_fWidth;
    whole.m_fFullHeight = whole.m_fHeight;
    for (const MfdRegion& region : record->m_Regions) {
      SVeinNodeV2& node = items[LowerName(region.m_strName.c_str())];
      node.m_strPack = pack->m_strKey;
      // Map keys are lower-cased, but the node keeps the folder and item names as the record
      // spells them.
      node.m_strFolder = record->m_strName;
      node.m_strItem = region.m_strName;
      float* fields[8] = {&node.m_fLeft,    &node.m_fTop,     &node.m_fWidth,     &node.m_fHeight,
                          &node.m_fOffsetX, &node.m_fOffsetY, &node.m_fFullWidth, &node.m_fFullHeight};
      // The values are copied in the header's order: left, top, width, height, offset x, offset y,
      // full width, full height.
      for (int i = 0; i < 8; ++i) *fields[i] = region.m_fValues[i];
    }
    SLoadJob local;
    SLoadJob* job = async ? new SLoadJob : &local;
    job->m_dwKind = JOB_RECORD_IMAGE;
    job->m_strPack = pack->m_strKey;
    job->m_pRecord = record;
    QueueJob(job, async);
  }
  return true;
}

void CDxResourceLoader::SetImageFileJob(SLoadJob* job, const BaseString& lower) {
  job->m_dwKind = JOB_FILE_IMAGE;
  job->m_strPack = kDefault;
  job->m_strPath = lower;
}

bool CDxResourceLoader::LoadImageFile(const char* path, bool async) {
  BaseString lower = RegisterImageFile(path);
  if (lower.empty()) return false;
  SLoadJob local;
  SLoadJob* job = async ? new SLoadJob : &local;
  SetImageFileJob(job, lower);
  QueueJob(job, async);
  return true;
}

// Always asynchronous and counted in m_nAwaited, so FinishAwaitedJobs returns once it and the
// other awaited jobs are stored.
bool CDxResourceLoader::QueueImageFile(const char* path) {
  BaseString lower = RegisterImageFile(path);
  if (lower.empty()) return false;
  auto* job = new SLoadJob;
  SetImageFileJob(job, lower);
  job->m_bAwaited = true;
  ++m_nAwaited;
  QueueJob(job, true);
  return true;
}

// No thread sees this job; it waits for FinishDeferredJobs or FinishDeferredImage.
bool CDxResourceLoader::DeferImageFile(const char* path) {
  BaseString lower = RegisterImageFile(path);
  if (lower.empty()) return false;
  auto* job = new SLoadJob;
  SetImageFileJob(job, lower);
  m_Deferred.push_back(job);
  return true;
}

// The file is opened only to read its first bytes for PngHeaderSize. A file that cannot be opened
// gives an empty name, which callers treat as failure. A short read passes just the bytes read.
BaseString CDxResourceLoader::RegisterImageFile(const char* path) {
  if (path == nullptr) return BaseString();
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return BaseString();
  BYTE header[33];
  std::memset(header, 0, sizeof(header));
  DWORD read = 0;
  ReadFile(file, header, sizeof(header), &read, nullptr);
  CloseHandle(file);
  BaseString lower = LowerName(path);
  SVeinNodeV2& node = (*m_pImages)[kDefault][lower][kDefault];
  node.m_strPack = kDefault;
  node.m_strFolder = lower;
  node.m_strItem = kDefault;
  PngHeaderSize(header, read, &node.m_fWidth, &node.m_fHeight);
  node.m_fFullWidth = node.m_fWidth;
  node.m_fFullHeight = node.m_fHeight;
  return lower;
}

// No file check is made here; the names are registered and the job is queued.
bool CDxResourceLoader::LoadSoundFile(const char* path, bool async) {
  if (path == nullptr) return false;
  BaseString lower = LowerName(path);
  (*m_pSounds)[kDefault][lower].SetNames(kDefault, lower);
  SLoadJob local;
  SLoadJob* job = async ? new SLoadJob : &local;
  job->m_dwKind = JOB_FILE_SOUND;
  job->m_strPack = kDefault;
  job->m_strPath = lower;
  QueueJob(job, async);
  return true;
}

}  // namespace NEngine
