/*
 * Computes a 16-byte digest with MD5's block layout, rounds and padding, on signed 64-bit words.
 * The update overloads buffer input into 64-byte blocks and pass each full block to transform,
 * which folds it into four state words. final pads a copy of the stream, encodes the state into
 * the digest, and restores state, counts and buffer afterwards. digest caches that result until
 * the next public update, and toString prints it as hex. An instance can keep hashing after its
 * digest has been read.
 */
#include "engine/net/md5_64.h"

#include <cstring>

namespace {

const unsigned char kPadding[64] = {0x80};
const char kHexDigits[] = "0123456789abcdef";

// Sums wrap modulo 2^64; unsigned arithmetic gives exactly that without signed overflow.
inline int64_t Add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

// The left part drops the bits above bit 63; the right part shifts arithmetically, copying the
// sign in. With 64-bit words this is no rotation, and that is what the stored digests hold.
inline int64_t Rotate(int64_t v, int s) {
  return static_cast<int64_t>(static_cast<uint64_t>(v) << s) | (v >> (32 - s));
}

// The complements act on all 64 bits, so the upper halves of the words pick up bits. Nothing masks
// them, and they carry into later steps and blocks.
inline int64_t F(int64_t x, int64_t y, int64_t z) { return (x & y) | (~x & z); }
inline int64_t G(int64_t x, int64_t y, int64_t z) { return (x & z) | (y & ~z); }
inline int64_t H(int64_t x, int64_t y, int64_t z) { return x ^ y ^ z; }
inline int64_t I(int64_t x, int64_t y, int64_t z) { return y ^ (x | ~z); }

template <int64_t (*Fn)(int64_t, int64_t, int64_t)>
inline void Step(int64_t& a, int64_t b, int64_t c, int64_t d, int64_t x, int s, uint32_t t) {
  // Computes a = b + shift-combine(a + Fn(b,c,d) + x + t). The 32-bit constant widens without a
  // sign, so it is always added as a positive value.
  a = Add(b, Rotate(Add(Add(Add(a, Fn(b, c, d)), x), static_cast<int64_t>(t)), s));
}

}  // namespace

MD5_64::MD5_64() { reset(); }

// The length is in bytes. A null input or a length of 0 or less adds nothing.
MD5_64::MD5_64(const void* input, int64_t length) {
  reset();
  update(input, length);
}

MD5_64::MD5_64(const std::string& text) {
  reset();
  update(text);
}

MD5_64::MD5_64(std::ifstream& stream) {
  reset();
  update(stream);
}

// Sets the four starting state words and clears the counts, buffer, digest and finished flag, so a
// reset instance starts a fresh message.
void MD5_64::reset() {
  _state[0] = 0x67452301;
  _state[1] = 0xEFCDAB89;
  _state[2] = 0x98BADCFE;
  _state[3] = 0x10325476;
  _count[0] = _count[1] = 0;
  std::memset(_buffer, 0, sizeof(_buffer));
  std::memset(_digest, 0, sizeof(_digest));
  _finished = false;
}

void MD5_64::update(const void* input, int64_t length) {
  // Clearing the flag makes the next digest call recompute over the longer message.
  _finished = false;
  update(static_cast<const unsigned char*>(input), length);
}

void MD5_64::update(const std::string& text) { update(text.data(), static_cast<int64_t>(text.size())); }

void MD5_64::update(std::ifstream& stream) {
  // A stream that is not good is left open and unread. Otherwise it is read to its end and closed.
  if (!stream.good()) return;
  char piece[1024];
  while (!stream.eof()) {
    stream.read(piece, sizeof(piece));
    std::streamsize got = stream.gcount();
    // gcount includes the short last read at end of file, so the tail of the file is hashed too.
    if (got > 0) update(piece, static_cast<int64_t>(got));
    if (stream.bad()) break;
  }
  stream.close();
}

void MD5_64::update(const unsigned char* input, int64_t length) {
  if (input == nullptr || length <= 0) return;
  // The count is in bits; bits / 8 mod 64 is the number of bytes already waiting in the buffer.
  int64_t index = (_count[0] >> 3) & 63;
  int64_t bits = static_cast<int64_t>(static_cast<uint64_t>(length) << 3);
  _count[0] = Add(_count[0], bits);
  // The count is kept as two words. A wrap of the low word carries into the high word, and length
  // >> 29 supplies the high bits of length * 8.
  if (_count[0] < bits) ++_count[1];
  _count[1] += length >> 29;

  int64_t partLength = 64 - index;
  int64_t i = 0;
  // Example: with 40 bytes buffered and 100 arriving, 24 bytes complete the buffer and are
  // transformed. The block at 24..87 is transformed directly, and the last 12 bytes are stored at
  // the start of the buffer.
  if (length >= partLength) {
    std::memcpy(&_buffer[index], input, static_cast<size_t>(partLength));
    transform(_buffer);
    for (i = partLength; i + 63 < length; i += 64) transform(&input[i]);
    index = 0;
  }
  std::memcpy(&_buffer[index], &input[i], static_cast<size_t>(length - i));
}

void MD5_64::final() {
  // Finishing must not end the message: state, counts and the partial block are put back
  // afterwards, so later updates continue it. The partial block is kept too, because the
  // padding overwrites it when it reaches into a second block.
  int64_t oldState[4];
  int64_t oldCount[2];
  unsigned char oldBuffer[64];
  std::memcpy(oldState, _state, sizeof(_state));
  std::memcpy(oldCount, _count, sizeof(_count));
  std::memcpy(oldBuffer, _buffer, sizeof(_buffer));

  // Only the low 32 bits of each count word go into the 8-byte length appended to the message.
  int64_t lengthWords[2] = {_count[0] & 0xFFFFFFFF, _count[1] & 0xFFFFFFFF};
  unsigned char bits[8];
  encode(lengthWords, bits, 8);

  int64_t index = (_count[0] >> 3) & 63;
  // The padding brings the stream to 56 bytes mod 64, leaving room for the length. 10 buffered
  // bytes take 46 bytes of padding and fill one block; 60 buffered bytes take 60 and fill two.
  int64_t padLength = index < 56 ? 56 - index : 120 - index;
  // This is the unsigned-char overload, so padding never clears the finished flag.
  update(kPadding, padLength);
  update(bits, 8);
  // The digest keeps only the low 32 bits of each state word.
  encode(_state, _digest, 16);

  std::memcpy(_state, oldState, sizeof(_state));
  std::memcpy(_count, oldCount, sizeof(_count));
  std::memcpy(_buffer, oldBuffer, sizeof(_buffer));
}

const unsigned char* MD5_64::digest() {
  // final runs only once until a public update clears the flag. Repeated calls return the same
  // cached bytes.
  if (!_finished) {
    final();
    _finished = true;
  }
  return _digest;
}

// Gives 32 lowercase hex characters, two per digest byte.
std::string MD5_64::toString() { return bytesToHexString(digest(), 16); }

void MD5_64::transform(const unsigned char block[64]) {
  int64_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
  int64_t x[16];
  // Each 4-byte group becomes one word with its upper 32 bits zero.
  decode(block, x, 64);

  Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
  Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
  Step<F>(c, d, a, b, x[2], 17, 0x242070db);
  Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
  Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
  Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
  Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
  Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
  Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
  Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
  Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
  Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
  Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
  Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
  Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
  Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

  Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
  Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
  Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
  Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
  Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
  Step<G>(d, a, b, c, x[10], 9, 0x02441453);
  Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
  Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
  Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
  Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
  Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
  Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
  Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
  Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
  Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
  Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

  Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
  Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
  Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
  Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
  Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
  Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
  Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
  Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
  Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
  Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
  Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
  Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
  Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
  Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
  Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
  Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

  Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
  Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
  Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
  Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
  Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
  Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
  Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
  Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
  Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
  Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
  Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
  Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
  Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
  Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
  Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
  Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

  // The state words keep their full 64 bits between blocks, so upper bits built up here affect
  // later blocks, even though encode drops them.
  _state[0] = Add(_state[0], a);
  _state[1] = Add(_state[1], b);
  _state[2] = Add(_state[2], c);
  _state[3] = Add(_state[3], d);
}

// Writes the low 32 bits of each word, little-endian; length counts output bytes.
void MD5_64::encode(const int64_t* input, unsigned char* output, int64_t length) {
  // For example, the word 0x12345678 is written as the bytes 78 56 34 12; any bits above 32 are
  // dropped.
  for (int64_t i = 0, j = 0; j < length; ++i, j += 4) {
    uint64_t word = static_cast<uint64_t>(input[i]);
    output[j] = static_cast<unsigned char>(word & 0xff);
    output[j + 1] = static_cast<unsigned char>((word >> 8) & 0xff);
    output[j + 2] = static_cast<unsigned char>((word >> 16) & 0xff);
    output[j + 3] = static_cast<unsigned char>((word >> 24) & 0xff);
  }
}

// Reads little-endian 32-bit words, zero-extended; length counts input bytes.
void MD5_64::decode(const unsigned char* input, int64_t* output, int64_t length) {
  for (int64_t i = 0, j = 0; j < length; ++i, j += 4) {
    output[i] = static_cast<int64_t>(static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                                     (static_cast<uint32_t>(input[j + 2]) << 16) |
                                     (static_cast<uint32_t>(input[j + 3]) << 24));
  }
}

std::string MD5_64::bytesToHexString(const unsigned char* input, int64_t length) {
  std::string text;
  text.reserve(static_cast<size_t>(length) * 2);
  for (int64_t i = 0; i < length; ++i) {
    // The high nibble is written first: byte 0x3a gives "3a".
    text += kHexDigits[input[i] >> 4];
    text += kHexDigits[input[i] & 0x0f];
  }
  return text;
}
