// The smallest ELF file with a version section (header, section names, the record, and the
// section table: null, .shstrtab, .qvversion), for tests of the file-version reader and of the
// version checks that read programs on disk.
#pragma once

#include <elf.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/processes/version.h"

namespace qvtest {

struct SmallElf {
  static constexpr size_t kNamesAt = 64, kVersionAt = 88, kTableAt = 144;
  std::vector<unsigned char> bytes = std::vector<unsigned char>(kTableAt + 3 * sizeof(Elf64_Shdr));

  // Version 2.3.4.5 unless given.
  explicit SmallElf(DWORD versionMS = 0x00020003, DWORD versionLS = 0x00040005) {
    Elf64_Ehdr header = {};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shoff = kTableAt;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 1;
    Header() = header;
    std::memcpy(&bytes[kNamesAt], "\0.shstrtab\0.qvversion\0", 22);
    VS_FIXEDFILEINFO info = {};
    info.dwSignature = VS_FFI_SIGNATURE;
    info.dwStrucVersion = VS_FFI_STRUCVERSION;
    info.dwFileVersionMS = versionMS;
    info.dwFileVersionLS = versionLS;
    std::memcpy(&bytes[kVersionAt], &info, sizeof info);
    Section(1).sh_name = 1;
    Section(1).sh_type = SHT_STRTAB;
    Section(1).sh_offset = kNamesAt;
    Section(1).sh_size = 22;
    Section(2).sh_name = 11;
    Section(2).sh_type = SHT_PROGBITS;
    Section(2).sh_offset = kVersionAt;
    Section(2).sh_size = sizeof info;
  }
  // The file of version a.b.c.d.
  static SmallElf Versioned(DWORD a, DWORD b, DWORD c, DWORD d) { return SmallElf(a << 16 | b, c << 16 | d); }
  Elf64_Ehdr& Header() { return *reinterpret_cast<Elf64_Ehdr*>(bytes.data()); }
  Elf64_Shdr& Section(size_t i) { return *reinterpret_cast<Elf64_Shdr*>(&bytes[kTableAt + i * sizeof(Elf64_Shdr)]); }
  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace qvtest
