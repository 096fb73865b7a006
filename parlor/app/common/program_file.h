// Small fixed-size files of the program folder, read and written through the platform's files
// (Windows paths, GBK), for the lobby's own records.
#pragma once

#include <cstddef>

namespace parlor {

// Joins the program folder and a relative path with one backslash between them; false when the
// result does not fit (out is then empty).
bool ProgramPath(const char* folder, const char* relative, char* out, size_t size);

// Opens an existing file: a handle for ReadExactly, or null.
void* OpenExistingFile(const char* path);
// Reads size bytes; false when the file ends first.
bool ReadExactly(void* file, void* buffer, size_t size);
void CloseFile(void* file);

// Creates or truncates the file and writes the bytes; false when that fails.
bool WriteWholeFile(const char* path, const void* data, size_t size);

}  // namespace parlor
