#include "login/lobby/account_file.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
#include "platform/win32/security/data_protection.h"

namespace account_file {

namespace {

// The scramble: account byte i lowered by A*i + B, password byte i raised by C*i - D on writing.
constexpr int kA = 3, kB = 7, kC = 5, kD = 11;
constexpr size_t kRecordBytes = sizeof(AccountOption);
constexpr char kSealedMagic[4] = {'Q', 'V', 'S', '1'};
constexpr size_t kMaxSealedBytes = 4096;

void Shift(AccountOption* record, int direction) {
  auto* bytes = reinterpret_cast<unsigned char*>(record);
  for (int i = 0; i < 32; ++i) {
    bytes[i] = static_cast<unsigned char>(bytes[i] - direction * (kA * i + kB));
    bytes[32 + i] = static_cast<unsigned char>(bytes[32 + i] + direction * (kC * i - kD));
  }
}

void Terminate(AccountOption* record) {
  record->szAccount[sizeof record->szAccount - 1] = '\0';
  record->szPassword[sizeof record->szPassword - 1] = '\0';
  record->szPassMD5[sizeof record->szPassMD5 - 1] = '\0';
}

std::string ReadFile(const std::string& path, size_t limit) {
  std::ifstream in(qvwin::HostPath(path.c_str()), std::ios::binary);
  std::string bytes;
  char piece[4096];
  while (in && bytes.size() <= limit) {
    in.read(piece, sizeof piece);
    bytes.append(piece, static_cast<size_t>(in.gcount()));
  }
  return bytes.size() > limit ? bytes.substr(0, limit) : bytes;
}

// Writes under a temporary name and renames it over the file, so a failed write leaves the old.
bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string part = path + ".new";
  FILE* out = qv_fopen(part.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed || !MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(part.c_str());
    return false;
  }
  return true;
}

DATA_BLOB Blob(const char* text) {
  return DATA_BLOB{static_cast<DWORD>(std::strlen(text)), reinterpret_cast<BYTE*>(const_cast<char*>(text))};
}

// The sealed password of one account; empty when it has none or it cannot be sealed.
std::string Seal(const AccountOption& record) {
  if (record.szPassword[0] == '\0') return std::string();
  DATA_BLOB in = Blob(record.szPassword), entropy = Blob(record.szAccount), out{};
  if (!CryptProtectData(&in, "QV login", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::string();
  }
  std::string sealed(reinterpret_cast<char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return sealed;
}

// Opens a sealed password into the record; a block of another account or user stays closed.
void Open(const std::string& sealed, AccountOption* record) {
  if (sealed.empty()) return;
  DATA_BLOB in{static_cast<DWORD>(sealed.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
  DATA_BLOB entropy = Blob(record->szAccount), out{};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return;
  if (out.cbData < sizeof record->szPassword) {
    std::memcpy(record->szPassword, out.pbData, out.cbData);
    record->szPassword[out.cbData] = '\0';
  }
  std::memset(out.pbData, 0, out.cbData);
  LocalFree(out.pbData);
}

// The sealed passwords, one per record in order: "QVS1", then per record a u16 length and the
// block (length 0: no password).
std::vector<std::string> ReadSealed(const std::string& path) {
  const std::string bytes = ReadFile(path, kMaxSealedBytes);
  std::vector<std::string> sealed;
  if (bytes.size() < sizeof kSealedMagic || std::memcmp(bytes.data(), kSealedMagic, sizeof kSealedMagic) != 0) {
    return sealed;
  }
  size_t at = sizeof kSealedMagic;
  while (at + 2 <= bytes.size() && sealed.size() < static_cast<size_t>(kMaxSaved)) {
    const size_t length = static_cast<unsigned char>(bytes[at]) | static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    at += 2;
    if (length > bytes.size() - at) break;
    sealed.push_back(bytes.substr(at, length));
    at += length;
  }
  return sealed;
}

}  // namespace

void Scramble(AccountOption* record) { Shift(record, 1); }
void Unscramble(AccountOption* record) { Shift(record, -1); }

std::string SealedPath(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("\\/");
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + ".sec";
}

Loaded Load(const std::string& path) {
  Loaded loaded;
  const std::string bytes = ReadFile(path, sizeof(int32_t) + kMaxSaved * kRecordBytes);
  if (bytes.size() < sizeof(int32_t)) return loaded;
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), sizeof count);
  // Never more than three, and never more than the file holds whole.
  const size_t held = (bytes.size() - sizeof(int32_t)) / kRecordBytes;
  const size_t records = count <= 0 ? 0 : std::min({static_cast<size_t>(count), static_cast<size_t>(kMaxSaved), held});
  const std::vector<std::string> sealed = ReadSealed(SealedPath(path));
  for (size_t i = 0; i < records; ++i) {
    AccountOption record{};
    std::memcpy(&record, bytes.data() + sizeof(int32_t) + i * kRecordBytes, kRecordBytes);
    Unscramble(&record);
    Terminate(&record);
    std::memset(record.szPassMD5, 0, sizeof record.szPassMD5);
    // A clear password in the file is an older Login's: it is kept, and the file rewritten.
    if (record.szPassword[0] != '\0') {
      loaded.migrated = true;
    } else if (i < sealed.size()) {
      Open(sealed[i], &record);
    }
    loaded.accounts.push_back(record);
  }
  if (loaded.migrated) Save(path, loaded.accounts);
  return loaded;
}

bool Save(const std::string& path, const std::vector<AccountOption>& accounts) {
  const int32_t count = static_cast<int32_t>(std::min(accounts.size(), static_cast<size_t>(kMaxSaved)));
  std::string file(reinterpret_cast<const char*>(&count), sizeof count);
  std::string sealed(kSealedMagic, sizeof kSealedMagic);
  for (int32_t i = 0; i < count; ++i) {
    AccountOption stored = accounts[static_cast<size_t>(i)];
    const std::string block = Seal(stored);
    sealed.push_back(static_cast<char>(block.size() & 0xFF));
    sealed.push_back(static_cast<char>(block.size() >> 8));
    sealed += block;
    std::memset(stored.szPassword, 0, sizeof stored.szPassword);
    std::memset(stored.szPassMD5, 0, sizeof stored.szPassMD5);
    Scramble(&stored);
    file.append(reinterpret_cast<const char*>(&stored), sizeof stored);
  }
  // The passwords first: a file of accounts never points at sealed blocks that are not there.
  return WriteFile(SealedPath(path), sealed) && WriteFile(path, file);
}

}  // namespace account_file

void MakePasswordDigest(const char* text, char out[33]) {
  unsigned char digest[16] = {};
  unsigned int length = 0;
  EVP_Digest(text, std::strlen(text), digest, &length, EVP_md5(), nullptr);
  for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
  out[32] = '\0';
}
