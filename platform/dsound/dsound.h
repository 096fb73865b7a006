// DirectSound, the subset the engine plays its sounds with, mixed in software and played
// through the backend's audio output.
//
// Implemented: DirectSoundCreate for the default device; IDirectSound (SetCooperativeLevel,
// CreateSoundBuffer of secondary buffers); IDirectSoundBuffer (Lock/Unlock, including a lock
// that wraps past the end and DSBLOCK_ENTIREBUFFER / DSBLOCK_FROMWRITECURSOR, Restore,
// Get/SetCurrentPosition, Get/SetVolume, Play once or looping, Stop, GetStatus); WAVEFORMATEX
// for PCM (8 or 16 bits) and IEEE float (32 bits), mono or stereo, 100 Hz to 200 kHz.
//
// Behaviour worth knowing:
// - Every playing buffer is mixed in 32-bit float and resampled (linearly) to the device's
//   rate; its volume is a gain of 10^(hundredths of a dB / 2000), applied at once to a playing
//   buffer; DSBVOLUME_MIN is silence.
// - Play continues from the play cursor; Stop pauses and keeps it. A buffer played once stops
//   by itself at its end with its cursor back at 0, so playing it again starts over. The write
//   cursor reported is the play cursor.
// - Buffers are never lost: Restore succeeds and does nothing, Lock never reports
//   DSERR_BUFFERLOST.
// - CreateSoundBuffer, Lock and Unlock may be called on any thread, concurrently; the mixer
//   runs on the audio device's own thread. Lock hands out a private copy of the region that
//   Unlock writes back, so a buffer can be refilled while it plays.
// - A buffer keeps its IDirectSound alive; the audio device closes when the last
//   IDirectSound and its buffers are released.
// - No audio device (none can be opened, not even SDL's dummy driver): DirectSoundCreate
//   fails with DSERR_NODRIVER and the caller runs silent. Tests detach the device and drive the
//   mixer by hand (platform/test/audio_capture.h); DirectSoundCreate then always succeeds.
// - DSBUFFERDESC.dwSize may be 36 (its size in a 32-bit program) or sizeof(DSBUFFERDESC).
// Not implemented: primary buffers, DuplicateSoundBuffer, pan, frequency change, 3-D sound,
// effects, position notifications, capture, device enumeration, WAVE_FORMAT_EXTENSIBLE.
#pragma once

#include "platform/d3d9/unknown.h"
#include "platform/win32/kernel/types.h"

// Results.
#define MAKE_DSHRESULT(code) ((HRESULT)(0x88780000u | (code)))
#define DS_OK S_OK
#define DSERR_ALLOCATED MAKE_DSHRESULT(10)
#define DSERR_CONTROLUNAVAIL MAKE_DSHRESULT(30)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL MAKE_DSHRESULT(50)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED MAKE_DSHRESULT(70)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT MAKE_DSHRESULT(100)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_DSHRESULT(120)
#define DSERR_ALREADYINITIALIZED MAKE_DSHRESULT(130)
#define DSERR_NOAGGREGATION ((HRESULT)0x80040110L)
#define DSERR_BUFFERLOST MAKE_DSHRESULT(150)
#define DSERR_OTHERAPPHASPRIO MAKE_DSHRESULT(160)
#define DSERR_UNINITIALIZED MAKE_DSHRESULT(170)
#define DSERR_NOINTERFACE E_NOINTERFACE
static_assert(DSERR_BUFFERLOST == (HRESULT)0x88780096u, "documented value");
static_assert(DSERR_NODRIVER == (HRESULT)0x88780078u, "documented value");

// Cooperative levels.
#define DSSCL_NORMAL 0x00000001u
#define DSSCL_PRIORITY 0x00000002u
#define DSSCL_EXCLUSIVE 0x00000003u
#define DSSCL_WRITEPRIMARY 0x00000004u

// Buffer capabilities.
#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRL3D 0x00000010u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_CTRLFX 0x00000200u
#define DSBCAPS_STICKYFOCUS 0x00004000u
#define DSBCAPS_GLOBALFOCUS 0x00008000u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000u
#define DSBCAPS_LOCDEFER 0x00040000u

#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBPLAY_LOOPING 0x00000001u

#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0

#define DSBSIZE_MIN 4u
#define DSBSIZE_MAX 0x0FFFFFFFu

#define DSBFREQUENCY_MIN 100u
#define DSBFREQUENCY_MAX 200000u

#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_IEEE_FLOAT 3

// Byte-packed, as in a WAV file's format chunk.
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

struct DSBUFFERDESC {
  DWORD dwSize;  // 36 or sizeof(DSBUFFERDESC)
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  GUID guid3DAlgorithm;  // ignored
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

// The size of DSBUFFERDESC in a 32-bit program, which callers may put in dwSize.
#define DSBUFFERDESC_SIZE32 36u

struct IDirectSoundBuffer : IUnknown {
  virtual HRESULT GetCurrentPosition(LPDWORD currentPlayCursor, LPDWORD currentWriteCursor) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1, LPVOID* audioPtr2,
                       LPDWORD audioBytes2, DWORD flags) = 0;
  virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD newPosition) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) = 0;
  virtual HRESULT Restore() = 0;

 protected:
  ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound : IUnknown {
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

 protected:
  ~IDirectSound() = default;
};
typedef IDirectSound* LPDIRECTSOUND;

// Opens the default output device (`device` must be null). DSERR_NODRIVER when there is none.
HRESULT DirectSoundCreate(const GUID* device, LPDIRECTSOUND* directSound, IUnknown* outer);
