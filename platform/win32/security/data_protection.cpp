#include "platform/win32/security/data_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/security/data_protection_secret_service.h"

namespace {

constexpr size_t kKeyBytes = qvwin::detail::kProtectionKeyBytes;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
// The magic names where the block's key lives: the key file, or the secret service.
constexpr char kFileKeyMagic[4] = {'Q', 'V', 'P', '1'};
constexpr char kServiceKeyMagic[4] = {'Q', 'V', 'P', '2'};
constexpr size_t kMagicBytes = sizeof kFileKeyMagic;
// A sealed block: magic, nonce, description length (u16), then the sealed description and
// data, then the tag.
constexpr size_t kHeadBytes = kMagicBytes + kNonceBytes + 2;

std::string KeyFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/qv";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::string();
  return std::string(home) + "/.config/qv";
}

// Only a file of ours that nobody else may touch holds a key.
bool PrivateToUs(const struct stat& info) {
  return info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool ReadKey(int fd, unsigned char key[kKeyBytes]) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !PrivateToUs(info)) return false;
  return read(fd, key, kKeyBytes) == static_cast<ssize_t>(kKeyBytes);
}

// The user's key, made on first use; false with the last error set.
bool UserKey(unsigned char key[kKeyBytes]) {
  const std::string folder = KeyFolder();
  if (folder.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // The folders above may be shared; ours is made private.
  std::string parent = folder.substr(0, folder.find_last_of('/'));
  mkdir(parent.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !PrivateToUs(info)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::string path = folder + "/protect.key";
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Written under a temporary name and linked in place, so no reader ever sees half a key.
    unsigned char fresh[kKeyBytes];
    if (RAND_bytes(fresh, sizeof fresh) != 1) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    const std::string part = path + "." + std::to_string(getpid());
    int out = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = out >= 0 && write(out, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh) &&
                         fsync(out) == 0;
    if (out >= 0) close(out);
    // When another process made its key first, link fails and that key is the one used.
    if (written) link(part.c_str(), path.c_str());
    unlink(part.c_str());
    fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  const bool read = fd >= 0 && ReadKey(fd, key);
  if (fd >= 0) close(fd);
  if (!read) SetLastError(ERROR_ACCESS_DENIED);
  return read;
}

// The key to seal with and its block's magic: the secret service's (made there on first use)
// when a service answers, else the key file's.
bool SealingKey(unsigned char key[kKeyBytes], const char** magic) {
  unsigned char fresh[kKeyBytes];
  if (RAND_bytes(fresh, sizeof fresh) != 1) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  const auto answer = qvwin::detail::MakeProtectionKey(fresh, key);
  OPENSSL_cleanse(fresh, sizeof fresh);
  if (answer == qvwin::detail::SecretServiceAnswer::kKey) {
    *magic = kServiceKeyMagic;
    return true;
  }
  *magic = kFileKeyMagic;
  return UserKey(key);
}

// The key a block was sealed with, from where its magic names; false with the last error set.
bool OpeningKey(const BYTE* block, unsigned char key[kKeyBytes]) {
  if (std::memcmp(block, kFileKeyMagic, kMagicBytes) == 0) return UserKey(key);
  switch (qvwin::detail::LookUpProtectionKey(key)) {
    case qvwin::detail::SecretServiceAnswer::kKey:
      return true;
    case qvwin::detail::SecretServiceAnswer::kNoKey:
      // The service lost its key: what it sealed cannot be opened again.
      SetLastError(ERROR_INVALID_DATA);
      return false;
    case qvwin::detail::SecretServiceAnswer::kNoService:
      break;
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

// AES-256-GCM over `input` with `aad`; false when the cipher fails (or, opening, the tag differs).
bool Seal(bool encrypt, const unsigned char* key, const unsigned char* nonce, const unsigned char* aad,
          size_t aadLength, const unsigned char* input, size_t length, unsigned char* output, unsigned char* tag) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context) return false;
  int written = 0;
  bool ok = EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key, nonce, encrypt ? 1 : 0) == 1 &&
            (aadLength == 0 || EVP_CipherUpdate(context, nullptr, &written, aad, static_cast<int>(aadLength)) == 1) &&
            (length == 0 || EVP_CipherUpdate(context, output, &written, input, static_cast<int>(length)) == 1);
  if (ok && !encrypt) ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1;
  unsigned char rest[16];
  if (ok) ok = EVP_CipherFinal_ex(context, rest, &written) == 1;
  if (ok && encrypt) ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
  EVP_CIPHER_CTX_free(context);
  return ok;
}

BYTE* LocalCopy(const unsigned char* data, size_t length) {
  auto* copy = static_cast<BYTE*>(std::malloc(length ? length : 1));
  if (copy && length) std::memcpy(copy, data, length);
  return copy;
}

bool CheckArguments(const DATA_BLOB* in, const DATA_BLOB* entropy, DWORD flags, const DATA_BLOB* out) {
  const bool ok = in && out && (in->pbData || in->cbData == 0) && (!entropy || entropy->pbData || !entropy->cbData) &&
                  (flags & CRYPTPROTECT_LOCAL_MACHINE) == 0 && in->cbData < (1u << 30);
  if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
  return ok;
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* in, LPCSTR description, DATA_BLOB* entropy, PVOID, PVOID, DWORD flags,
                      DATA_BLOB* out) {
  if (!CheckArguments(in, entropy, flags, out)) return FALSE;
  const size_t describedLength = description ? std::strlen(description) : 0;
  if (describedLength > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  unsigned char key[kKeyBytes];
  const char* magic = nullptr;
  if (!SealingKey(key, &magic)) return FALSE;
  std::vector<unsigned char> plain(description, description + describedLength);
  plain.insert(plain.end(), in->pbData, in->pbData + in->cbData);
  std::vector<unsigned char> block(kHeadBytes + plain.size() + kTagBytes);
  std::memcpy(block.data(), magic, kMagicBytes);
  unsigned char* nonce = block.data() + kMagicBytes;
  block[kHeadBytes - 2] = static_cast<unsigned char>(describedLength & 0xFF);
  block[kHeadBytes - 1] = static_cast<unsigned char>(describedLength >> 8);
  const bool sealed = RAND_bytes(nonce, kNonceBytes) == 1 &&
                      Seal(true, key, nonce, entropy ? entropy->pbData : nullptr, entropy ? entropy->cbData : 0,
                           plain.data(), plain.size(), block.data() + kHeadBytes, block.data() + block.size() - kTagBytes);
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!sealed || !(out->pbData = LocalCopy(block.data(), block.size()))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  out->cbData = static_cast<DWORD>(block.size());
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* in, LPSTR* description, DATA_BLOB* entropy, PVOID, PVOID, DWORD flags,
                        DATA_BLOB* out) {
  if (!CheckArguments(in, entropy, flags, out)) return FALSE;
  if (in->cbData < kHeadBytes + kTagBytes || (std::memcmp(in->pbData, kFileKeyMagic, kMagicBytes) != 0 &&
                                                std::memcmp(in->pbData, kServiceKeyMagic, kMagicBytes) != 0)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const size_t describedLength = in->pbData[kHeadBytes - 2] | static_cast<size_t>(in->pbData[kHeadBytes - 1]) << 8;
  const size_t sealedLength = in->cbData - kHeadBytes - kTagBytes;
  if (describedLength > sealedLength) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  unsigned char key[kKeyBytes];
  if (!OpeningKey(in->pbData, key)) return FALSE;
  std::vector<unsigned char> plain(sealedLength);
  unsigned char tag[kTagBytes];
  std::memcpy(tag, in->pbData + in->cbData - kTagBytes, kTagBytes);
  const bool opened = Seal(false, key, in->pbData + kMagicBytes, entropy ? entropy->pbData : nullptr,
                           entropy ? entropy->cbData : 0, in->pbData + kHeadBytes, sealedLength, plain.data(), tag);
  OPENSSL_cleanse(key, sizeof key);
  if (!opened) {
    OPENSSL_cleanse(plain.data(), plain.size());
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  out->pbData = LocalCopy(plain.data() + describedLength, sealedLength - describedLength);
  out->cbData = static_cast<DWORD>(sealedLength - describedLength);
  if (description) {
    *description = reinterpret_cast<LPSTR>(LocalCopy(plain.data(), describedLength + 1));
    if (*description) (*description)[describedLength] = '\0';
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  return out->pbData != nullptr;
}
