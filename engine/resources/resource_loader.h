// Loading of named pictures and sounds. Registration runs on the main thread at once (sizes come
// from file headers); texture creation and sound decoding are jobs that loader threads run,
// handed back to the main thread by message 2135 to the loader's hidden window (one message for
// every job decoded until it is handled), where alone the maps change.
#pragma once

#include <atomic>
#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/map_template.h"
#include "engine/net/qv_wnd.h"
#include "engine/net/thread.h"
#include "engine/net/thread_lock.h"
#include "engine/resources/music.h"
#include "engine/resources/pack_index.h"
#include "engine/resources/pack_record.h"
#include "engine/resources/resource_node.h"

namespace NEngine {

class CDxDevice;

using ImageItemMap = CMapTemplate<BaseString, SVeinNodeV2, CMapAlloc>;
using ImageFolderMap = CMapTemplate<BaseString, ImageItemMap, CMapAlloc>;
using ImageResMap = CMapTemplate<BaseString, ImageFolderMap, CMapAlloc>;
using SoundNameMap = CMapTemplate<BaseString, CMusic, CMapAlloc>;
using SoundResMap = CMapTemplate<BaseString, SoundNameMap, CMapAlloc>;

// The hand-back message: wParam the thread index, lParam the first job of the run it announces.
// An earlier message's handling may already have taken that run, so the loader never reads
// lParam: it takes whatever is decoded when the message comes.
const UINT kLoadJobDoneMessage = 2135;

enum LoadJobKind : DWORD {
  JOB_PACK_IMAGE = 0,
  JOB_RECORD_IMAGE = 1,
  JOB_PACK_SOUND = 2,
  JOB_FILE_IMAGE = 3,
  JOB_FILE_SOUND = 4,
};

struct SLoadJob {
  SVeinNodeV2 m_Node;
  BaseString m_strPack;
  const BYTE* m_pData = nullptr;
  const SPackEntry* m_pEntry = nullptr;
  MfdJpeg4Data* m_pRecord = nullptr;
  DWORD m_dwKind = 0;
  // Made from the decoded sound; the job holds its reference until the sound takes it.
  IDirectSoundBuffer* m_pSoundBuffer = nullptr;
  BaseString m_strPath;
  // A frame waits for it to be attached (see CDxResourceLoader::QueueImageFile).
  bool m_bAwaited = false;
  // The picture file could not be decoded: said on the main thread when the job is attached.
  bool m_bFailed = false;
};

// One loaded pack file; jobs point into its bytes, so it lives until they are all back.
struct SPackRecord {
  BaseString m_strPath;
  BaseString m_strKey;
  SRecordPackData m_Record;
  SIndexPackData m_Index;
  int m_nKind = 0;  // 0 image index pack, 1 sound index pack, 2 record pack
};

class CDxResourceLoader;

class CDxTextureLoader : public CThread {
 public:
  CDxTextureLoader() = default;
  // Clears the running flag and waits for the thread to end.
  ~CDxTextureLoader() override;

  int Run() override;
  // Clears the running flag; the owner wakes the thread.
  void AskStop() { m_bRunning = 0; }
  // Waits without limit for the thread to end.
  void Join();
  HANDLE GetHandle() const { return m_hThread; }

  CDxResourceLoader* m_pOwner = nullptr;
  DWORD m_dwIndex = 0;
};

// Texture makers: the picture's own size, one level, A8R8G8B8, managed pool. They write the size,
// full size and texture into node, and nothing on failure.
bool CreateTextureFromMemory(const void* data, DWORD size, SVeinNodeV2* node, IDirect3DDevice9* device);
bool CreateTextureFromFile(SVeinNodeV2* node, IDirect3DDevice9* device, const char* path);

// A static secondary buffer holding the samples of a WAV image (the decoder's fixed 44-byte
// header); null for an empty or short image or when the device refuses it.
IDirectSoundBuffer* CreateSoundBufferFromWav(IDirectSound* device, const std::vector<BYTE>& image);
// The process's sound device, made by the first loader start; null when there is none.
IDirectSound* GetSoundDevice();

// Lower-cases like the runtime's multibyte lower-casing: ASCII letters only, lead and trail bytes
// of the code page's double-byte characters untouched.
BaseString LowerName(const char* name);
// pack/folder/item: ("default", name, "default") without a '/', item "default" without a second.
void SplitResourceName(const BaseString& name, BaseString& pack, BaseString& folder, BaseString& item);

class CDxResourceLoader : public CQVWnd {
 public:
  CDxResourceLoader(ImageResMap* images, SoundResMap* sounds, CDxDevice* device);
  ~CDxResourceLoader() override;

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Threads (two per processor) and the hidden window; false when the window cannot be made.
  bool StartLoaders();
  // Wakes and joins every loader thread; queued jobs stay queued.
  void StopLoaders();

  // Kinds 0 to 2 register a pack (image, sound, record), 3 a sound file, 4 a picture file; false
  // when nothing could be registered (the pack loaders have shown their box about it).
  bool LoadByType(int kind, const char* name, bool async);
  bool LoadImagePack(SPackRecord* pack, bool async);
  bool LoadSoundPack(SPackRecord* pack, bool async);
  bool LoadRecordPack(SPackRecord* pack, bool async);
  bool LoadImageFile(const char* path, bool async);
  // Registers the picture at once, as LoadImageFile does, and keeps its decoding until
  // FinishQueuedJobs: for pictures of windows that may not be shown for a long time, or never.
  bool DeferImageFile(const char* path);
  // Registers the picture at once, as LoadImageFile does, and queues its decoding for the loader
  // threads; until it is attached, HasAwaitedJobs says a frame must wait for it.
  bool QueueImageFile(const char* path);
  bool LoadSoundFile(const char* path, bool async);

  // The queue takes ownership of job when async; otherwise the job runs at once.
  void QueueJob(SLoadJob* job, bool async);
  SLoadJob* TakeJob();
  void DecodeJob(SLoadJob* job);
  // Loader threads: decoded waits for the main thread, which the first job of a run wakes with
  // the hand-back message; returns the next job no thread has taken, or null, never waiting.
  SLoadJob* HandOver(SLoadJob* decoded, DWORD threadIndex);
  // Returns once every queued job is decoded and attached: jobs no thread has taken yet are
  // decoded here, those a thread has are awaited through their hand-back. For pictures about to
  // be drawn that were queued earlier, so that they never show missing.
  void FinishQueuedJobs();
  // The same, returning once every job HasAwaitedJobs waits for is attached: the jobs queued
  // before them are decoded or under way by then, and may still be.
  void FinishAwaitedJobs();
  // Decodes and attaches every deferred picture, or only the one of path; false when path names
  // none.
  void FinishDeferredJobs();
  bool FinishDeferredImage(const char* path);
  int GetDeferredCount() const { return static_cast<int>(m_Deferred.size()); }
  void CompleteJob(SLoadJob* job);
  void ClearJobs();

  // Whether a picture queued by QueueImageFile is not attached yet.
  bool HasAwaitedJobs() const { return m_nAwaited > 0; }
  int GetThreadCount() const { return m_nThreadCount; }
  int GetQueuedCount();
  // Jobs the threads decoded that wait for the hand-back.
  int GetDecodedCount();
  int GetCompletedCount() const { return m_nCompleted; }
  int GetKeptPackCount() const { return static_cast<int>(m_Packs.size()); }

 private:
  // Registers the picture file under its lower-cased path (size from its header) and returns
  // that name; empty when the file cannot be opened.
  BaseString RegisterImageFile(const char* path);
  // Makes job decode the registered picture file of lower.
  static void SetImageFileJob(SLoadJob* job, const BaseString& lower);
  // The next job no thread has taken, or null; never waits.
  SLoadJob* TakeWaitingJob();
  SLoadJob* TakeWaitingJobLocked();
  // FinishQueuedJobs, or FinishAwaitedJobs when awaitedOnly.
  void FinishJobs(bool awaitedOnly);
  // Attaches a decoded job; the batch is cleared once its last job is back.
  void HandBack(SLoadJob* job);

  ImageResMap* m_pImages;
  SoundResMap* m_pSounds;
  CDxDevice* m_pDevice;
  CThreadLock m_Lock;
  std::vector<SPackRecord*> m_Packs;
  std::vector<SLoadJob*> m_Jobs;
  // Jobs the threads decoded, in the order they finished, until the hand-back takes them; under
  // the lock.
  std::vector<SLoadJob*> m_Decoded;
  // Jobs no thread sees: decoded on the main thread when FinishQueuedJobs asks for them.
  std::vector<SLoadJob*> m_Deferred;
  int m_nCursor = 0;
  HANDLE m_hWakeEvent;
  int m_nCompleted = 0;
  // Queued jobs a frame waits for; changed on the main thread only.
  int m_nAwaited = 0;
  CDxTextureLoader* m_pLoaders = nullptr;
  int m_nThreadCount = 1;
  // Set under the lock when the threads are asked to stop: the wake event then stays set.
  bool m_bStopping = false;
  // This loader's reference to the process's sound device, which its threads make buffers on.
  IDirectSound* m_pSound = nullptr;
  // Whether this loader made the process's device (and so releases it).
  bool m_bMadeSound = false;
};

}  // namespace NEngine
