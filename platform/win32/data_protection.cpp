/*
 * Implements CryptProtectData and CryptUnprotectData with OpenSSL's AES-256-GCM under a per-user
 * key file. UserKey finds or creates the key and checks its owner and permissions. Seal runs the
 * cipher in either direction. The two public calls lay out or parse a block made of the magic, the
 * nonce, the description length, the sealed description and data, and the tag. The optional
 * entropy is the cipher's associated data, so the same bytes are needed to open a block. Keys and
 * plaintext are wiped with OPENSSL_cleanse after use, and results are malloc'd copies.
 */
#include "platform/win32/data_protection.h"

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

#include "platform/win32/handles.h"

namespace {

constexpr size_t kKeyBytes = 32;
// A 96-bit nonce, the size GCM takes directly.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
// Blocks that do not start with this magic are refused by CryptUnprotectData.
constexpr char kMagic[4] = {'Q', 'V', 'P', '1'};
// A sealed block: magic, nonce, description length (u16), then the sealed description and
// data, then the tag.
constexpr size_t kHeadBytes = sizeof kMagic + kNonceBytes + 2;

std::string KeyFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only absolute paths count. A relative or empty XDG_CONFIG_HOME falls back to HOME, and without
  // an absolute HOME no folder is found.
  if (config && *config == '/') return std::string(config) + "/qv";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::string();
  return std::string(home) + "/.config/qv";
}

// Only a file of ours that nobody else may touch holds a key.
bool PrivateToUs(const struct stat& info) {
  // Requires the file to belong to the effective user, with every group and other permission bit
  // cleared.
  return info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool ReadKey(int fd, unsigned char key[kKeyBytes]) {
  struct stat info {};
  // Non-regular files, files others can reach, and short reads all fail.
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
  // The mkdir results are ignored, since an existing folder is fine. The lstat below decides
  // whether what is there can be used.
  mkdir(parent.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  // lstat does not follow links, so a symlink in place of the folder fails the directory check.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !PrivateToUs(info)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::string path = folder + "/protect.key";
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // Only a missing file leads to creation. Any other open error falls through to the read below
  // and fails.
  if (fd < 0 && errno == ENOENT) {
    // Written under a temporary name and linked in place, so no reader ever sees half a key.
    unsigned char fresh[kKeyBytes];
    if (RAND_bytes(fresh, sizeof fresh) != 1) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    // The temporary name carries the process id, and O_EXCL refuses a name that already exists.
    const std::string part = path + "." + std::to_string(getpid());
    int out = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = out >= 0 && write(out, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh) &&
                         fsync(out) == 0;
    if (out >= 0) close(out);
    // When another process made its key first, link fails and that key is the one used.
    if (written) link(part.c_str(), path.c_str());
    // The temporary name is removed either way. After a successful link the key stays under
    // `path`.
    unlink(part.c_str());
    // The file is reopened whether or not this process's link won, so the key read is whichever
    // one got linked.
    fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  const bool read = fd >= 0 && ReadKey(fd, key);
  if (fd >= 0) close(fd);
  if (!read) SetLastError(ERROR_ACCESS_DENIED);
  return read;
}

// AES-256-GCM over `input` with `aad`; false when the cipher fails (or, opening, the tag differs).
bool Seal(bool encrypt, const unsigned char* key, const unsigned char* nonce, const unsigned char* aad,
          size_t aadLength, const unsigned char* input, size_t length, unsigned char* output, unsigned char* tag) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context) return false;
  int written = 0;
  // The associated-data and input updates are skipped when empty, so a null pointer with length 0
  // is never passed to the cipher.
  bool ok = EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key, nonce, encrypt ? 1 : 0) == 1 &&
            (aadLength == 0 || EVP_CipherUpdate(context, nullptr, &written, aad, static_cast<int>(aadLength)) == 1) &&
            (length == 0 || EVP_CipherUpdate(context, output, &written, input, static_cast<int>(length)) == 1);
  // When opening, the expected tag is set before Final, and Final then fails on a mismatch.
  if (ok && !encrypt) ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1;
  // GCM emits no bytes at Final; `rest` only gives the call somewhere to write.
  unsigned char rest[16];
  if (ok) ok = EVP_CipherFinal_ex(context, rest, &written) == 1;
  // When sealing, the tag is only available after Final.
  if (ok && encrypt) ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
  EVP_CIPHER_CTX_free(context);
  return ok;
}

BYTE* LocalCopy(const unsigned char* data, size_t length) {
  // At least one byte is allocated, so an empty result still gets a non-null pointer.
  auto* copy = static_cast<BYTE*>(std::malloc(length ? length : 1));
  if (copy && length) std::memcpy(copy, data, length);
  return copy;
}

bool CheckArguments(const DATA_BLOB* in, const DATA_BLOB* entropy, DWORD flags, const DATA_BLOB* out) {
  // Refuses a null in or out, a null buffer with a non-zero length, machine-wide protection, and
  // inputs of 1 GiB or more, which keeps the size sums and int casts below in range.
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
  // The length must fit the two-byte field in the head.
  if (describedLength > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  unsigned char key[kKeyBytes];
  if (!UserKey(key)) return FALSE;
  // The description is sealed ahead of the data as one plaintext: description "ab" and 3 data
  // bytes seal 5 bytes, in a block of 18 + 5 + 16 = 39.
  std::vector<unsigned char> plain(description, description + describedLength);
  plain.insert(plain.end(), in->pbData, in->pbData + in->cbData);
  std::vector<unsigned char> block(kHeadBytes + plain.size() + kTagBytes);
  std::memcpy(block.data(), kMagic, sizeof kMagic);
  unsigned char* nonce = block.data() + sizeof kMagic;
  // The description length is stored little-endian in the last two bytes of the 18-byte head.
  block[kHeadBytes - 2] = static_cast<unsigned char>(describedLength & 0xFF);
  block[kHeadBytes - 1] = static_cast<unsigned char>(describedLength >> 8);
  // A fresh random nonce is drawn for every call, written straight into the block.
  const bool sealed = RAND_bytes(nonce, kNonceBytes) == 1 &&
                      Seal(true, key, nonce, entropy ? entropy->pbData : nullptr, entropy ? entropy->cbData : 0,
                           plain.data(), plain.size(), block.data() + kHeadBytes, block.data() + block.size() - kTagBytes);
  // The key and plaintext are wiped before either return below.
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(plain.data(), plain.size());
  // A cipher failure and an allocation failure both report ERROR_NOT_ENOUGH_MEMORY.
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
  // The shortest block accepted is 34 bytes: an 18-byte head and a 16-byte tag with nothing
  // sealed.
  if (in->cbData < kHeadBytes + kTagBytes || std::memcmp(in->pbData, kMagic, sizeof kMagic) != 0) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const size_t describedLength = in->pbData[kHeadBytes - 2] | static_cast<size_t>(in->pbData[kHeadBytes - 1]) << 8;
  const size_t sealedLength = in->cbData - kHeadBytes - kTagBytes;
  // A length field larger than the sealed bytes is refused before the key is even read.
  if (describedLength > sealedLength) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  unsigned char key[kKeyBytes];
  if (!UserKey(key)) return FALSE;
  std::vector<unsigned char> plain(sealedLength);
  unsigned char tag[kTagBytes];
  // The tag is copied out because Seal takes a writable tag pointer.
  std::memcpy(tag, in->pbData + in->cbData - kTagBytes, kTagBytes);
  // The nonce is read in place, right after the magic.
  const bool opened = Seal(false, key, in->pbData + sizeof kMagic, entropy ? entropy->pbData : nullptr,
                           entropy ? entropy->cbData : 0, in->pbData + kHeadBytes, sealedLength, plain.data(), tag);
  OPENSSL_cleanse(key, sizeof key);
  if (!opened) {
    OPENSSL_cleanse(plain.data(), plain.size());
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  // The data follows the description in the plaintext: a described length of 2 and 5 sealed bytes
  // give 3 data bytes.
  out->pbData = LocalCopy(plain.data() + describedLength, sealedLength - describedLength);
  out->cbData = static_cast<DWORD>(sealedLength - describedLength);
  // The description copy gets one extra byte for its terminator.
  if (description) {
    *description = reinterpret_cast<LPSTR>(LocalCopy(plain.data(), describedLength + 1));
    if (*description) (*description)[describedLength] = '\0';
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  return out->pbData != nullptr;
}
