/*
 * Reads a file's fixed version record from an ELF section named .qvversion and wraps it in a
 * minimal VS_VERSIONINFO block. ReadFixedFileInfo resolves the Windows path, opens the file and,
 * for little-endian 32- or 64-bit ELF, searches the section table through FileReader, whose every
 * read is checked against the file size. GetFileVersionInfoSizeA and GetFileVersionInfoA each read
 * the file again; VerQueryValueA checks the block's header and hands out a pointer to its fixed
 * part, for the root query only.
 */
#include "platform/win32/kernel/processes/version.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// The block GetFileVersionInfoA hands out: a VS_VERSIONINFO with its fixed part only.
struct VersionBlock {
  WORD wLength;
  WORD wValueLength;
  WORD wType;
  WCHAR szKey[16];
  WORD padding;
  VS_FIXEDFILEINFO value;
};
// The fixed part starts at byte 40: three WORDs (6), the 32-byte key and 2 padding bytes make 40,
// and 52 more make 92.
static_assert(offsetof(VersionBlock, value) == 40 && sizeof(VersionBlock) == 92, "VS_VERSIONINFO layout");

constexpr char kSectionName[] = ".qvversion";  // with its zero: 11 bytes compared
// Caps the section count so that a damaged header cannot make the scan walk a huge table.
constexpr uint64_t kMaxSections = 1u << 20;

// Reads of a file that is never trusted: every range is checked against the real size.
class FileReader {
 public:
  FileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}

  bool ReadAt(uint64_t offset, void* out, uint64_t length) const {
    // Written as length > size_ - offset so that offset + length is never computed and cannot
    // overflow.
    if (offset > size_ || length > size_ - offset) return false;
    char* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < length) {
      ssize_t got = pread(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
      // Interrupted reads are retried; a read of 0 bytes before the range is complete fails
      // instead of looping.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<uint64_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

template <typename Ehdr, typename Shdr>
bool FindVersionSection(const FileReader& file, VS_FIXEDFILEINFO* out) {
  Ehdr header;
  if (!file.ReadAt(0, &header, sizeof header)) return false;
  uint64_t tableOffset = header.e_shoff;
  uint64_t entrySize = header.e_shentsize;
  uint64_t count = header.e_shnum;
  uint64_t namesIndex = header.e_shstrndx;
  // An entry size below Shdr would make reads overlap the next entry; table offset 0 means the
  // file has no section table.
  if (tableOffset == 0 || entrySize < sizeof(Shdr)) return false;
  char probe[sizeof kSectionName];
  Shdr first;
  if (!file.ReadAt(tableOffset, &first, sizeof first)) return false;
  // Extended numbering: the real counts live in the first section header.
  if (count == 0) count = first.sh_size;
  if (namesIndex == SHN_XINDEX) namesIndex = first.sh_link;
  if (count == 0 || count > kMaxSections || namesIndex >= count) return false;
  // The whole table must be in the file, or the file is cut short.
  if (tableOffset > UINT64_MAX - count * entrySize) return false;
  if (!file.ReadAt(tableOffset + count * entrySize - 1, probe, 1)) return false;

  Shdr names;
  if (!file.ReadAt(tableOffset + namesIndex * entrySize, &names, sizeof names)) return false;
  if (names.sh_type == SHT_NOBITS) return false;
  uint64_t namesOffset = names.sh_offset, namesSize = names.sh_size;
  // The names table must hold at least 11 bytes; name offsets past namesSize - 11 are skipped
  // below, so that subtraction cannot wrap.
  if (namesSize < sizeof probe) return false;

  for (uint64_t i = 0; i < count; ++i) {
    Shdr section;
    if (!file.ReadAt(tableOffset + i * entrySize, &section, sizeof section)) return false;
    uint64_t nameAt = section.sh_name;
    if (nameAt > namesSize - sizeof probe) continue;
    if (!file.ReadAt(namesOffset + nameAt, probe, sizeof probe)) return false;
    if (memcmp(probe, kSectionName, sizeof probe) != 0) continue;
    // The first section with the name decides: one without file data or too small fails instead of
    // the search going on.
    if (section.sh_type == SHT_NOBITS || section.sh_size < sizeof(VS_FIXEDFILEINFO)) return false;
    if (!file.ReadAt(section.sh_offset, out, sizeof *out)) return false;
    return out->dwSignature == VS_FFI_SIGNATURE;
  }
  return false;
}

// The fixed version record of a file; false with the last error set when there is none.
bool ReadFixedFileInfo(LPCSTR fileName, VS_FIXEDFILEINFO* out) {
  TranslatedPath path;
  if (!TranslatePath(fileName, &path)) return false;
  if (!path.exists) {
    // A missing parent folder gives ERROR_PATH_NOT_FOUND, a missing file in an existing folder
    // ERROR_FILE_NOT_FOUND.
    SetLastError(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return false;
  }
  // O_NONBLOCK keeps the open of a FIFO from blocking; the fstat below then keeps only regular
  // files.
  int fd = open(path.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno, &path));
    return false;
  }
  struct stat info;
  bool found = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    FileReader file(fd, static_cast<uint64_t>(info.st_size));
    unsigned char ident[EI_NIDENT];
    if (file.ReadAt(0, ident, sizeof ident) && memcmp(ident, ELFMAG, SELFMAG) == 0 &&
        ident[EI_DATA] == ELFDATA2LSB) {
      if (ident[EI_CLASS] == ELFCLASS64) found = FindVersionSection<Elf64_Ehdr, Elf64_Shdr>(file, out);
      if (ident[EI_CLASS] == ELFCLASS32) found = FindVersionSection<Elf32_Ehdr, Elf32_Shdr>(file, out);
    }
  }
  close(fd);
  // Any failure after the open, such as a file that is not ELF or not regular, is reported as
  // ERROR_RESOURCE_TYPE_NOT_FOUND.
  if (!found) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

}  // namespace
}  // namespace qvwin::detail

using namespace qvwin::detail;

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  VS_FIXEDFILEINFO info;
  if (!ReadFixedFileInfo(fileName, &info)) return 0;
  return sizeof(VersionBlock);
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  VersionBlock block = {};
  if (!ReadFixedFileInfo(fileName, &block.value)) return FALSE;
  // The record is read before the length check, so a file without one reports that error even when
  // the buffer is also too short.
  if (length < sizeof block) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  block.wLength = sizeof block;
  block.wValueLength = sizeof block.value;
  block.wType = 0;
  const char16_t key[] = u"VS_VERSION_INFO";
  static_assert(sizeof key == sizeof block.szKey, "key fills its field");
  memcpy(block.szKey, key, sizeof key);
  memcpy(data, &block, sizeof block);
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (length != nullptr) *length = 0;
  if (block == nullptr || subBlock == nullptr || buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *buffer = nullptr;
  VersionBlock header = {};
  // Copies only the first 44 bytes, the header and the signature, which are all the checks below
  // read.
  memcpy(&header, block, offsetof(VersionBlock, value) + sizeof(DWORD));
  const char16_t key[] = u"VS_VERSION_INFO";
  if (header.wLength < sizeof header || header.wValueLength != sizeof(VS_FIXEDFILEINFO) ||
      memcmp(header.szKey, key, sizeof key) != 0 || header.value.dwSignature != VS_FFI_SIGNATURE) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  // Only the root query "\\" is answered; every other sub-block finds nothing.
  if (strcmp(subBlock, "\\") != 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *buffer = const_cast<char*>(static_cast<const char*>(block) + offsetof(VersionBlock, value));
  if (length != nullptr) *length = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}
