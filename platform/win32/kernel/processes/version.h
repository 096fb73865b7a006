// File version information.
//
// Implemented: GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA for the root
// block ("\\"), which gives the VS_FIXEDFILEINFO. Our modules carry that record in an ELF
// section named ".qvversion" (the build stamps it: qv_stamp_version in cmake/QvBuild.cmake);
// the reader finds it through the section headers of the file on disk, without loading it, so
// it works for programs, shared libraries and plug-ins named ".dll" alike. A file that is not
// ELF, is truncated or malformed, or has no such section fails with
// ERROR_RESOURCE_TYPE_NOT_FOUND and size 0; a missing file with ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND. The block handed out is laid out as a Windows VS_VERSIONINFO holding
// only the fixed part.
// Not implemented: the string tables ("\\StringFileInfo\\...") and the translation list
// ("\\VarFileInfo\\Translation"): queries for them fail; the W forms.
#pragma once

#include "platform/win32/kernel/types.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_UNKNOWN 0u
#define VFT_APP 1u
#define VFT_DLL 2u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO has its Windows size");

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
